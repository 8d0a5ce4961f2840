#!/usr/bin/env python3
# Writes content/levels/level_data.json from the level definitions below: each step names
# its rule, and the rule value and clue prefix are derived and checked here.
# Usage: python3 content/levels/make_levels.py content/levels/level_data.json
import json, sys, string

PREFIX = {
    'replace': 'Change one letter',
    'insert': 'Add one letter',
    'delete': 'Take away one letter',
    'swap': 'Swap two letters',
    'reverse': 'Read it backwards',
    'double': 'Double one letter',
    'move': 'Move one letter',
}

def rule_value(rule, s, a):
    s, a = s.upper(), a.upper()
    if rule == 'replace':
        d = [i for i in range(len(s)) if len(s) == len(a) and s[i] != a[i]]
        assert len(s) == len(a) and len(d) == 1, (rule, s, a)
        return f'{s[d[0]]}>{a[d[0]]}'
    if rule == 'insert':
        assert len(a) == len(s) + 1
        for i in range(len(a)):
            if a[:i] + a[i+1:] == s: return a[i]
        raise AssertionError((rule, s, a))
    if rule == 'delete':
        assert len(s) == len(a) + 1
        for i in range(len(s)):
            if s[:i] + s[i+1:] == a: return s[i]
        raise AssertionError((rule, s, a))
    if rule == 'swap':
        d = [i for i in range(len(s)) if len(s) == len(a) and s[i] != a[i]]
        assert len(d) == 2 and s[d[0]] == a[d[1]] and s[d[1]] == a[d[0]], (rule, s, a)
        return f'{s[d[0]]}<>{s[d[1]]}'
    if rule == 'reverse':
        assert a == s[::-1] and a != s, (rule, s, a)
        return ''
    if rule == 'double':
        for i in range(len(s)):
            if s[:i+1] + s[i] + s[i+1:] == a: return s[i]
        raise AssertionError((rule, s, a))
    if rule == 'move':
        assert len(s) == len(a) and s != a
        for i in range(len(s)):
            r = s[:i] + s[i+1:]
            for j in range(len(s)):
                if j != i and r[:j] + s[i] + r[j:] == a: return s[i]
        raise AssertionError((rule, s, a))
    raise AssertionError(rule)

def guess_rule(s, a):
    s, a = s.upper(), a.upper()
    for rule in ['replace', 'insert', 'delete', 'swap', 'move', 'reverse']:
        try:
            rule_value(rule, s, a)
            return rule
        except AssertionError:
            pass
    raise AssertionError(('no rule', s, a))

def caesar(k):
    def f(c):
        base = 'A' if c.isupper() else 'a'
        return chr((ord(c) - ord(base) + k) % 26 + ord(base))
    return f

def atbash(c):
    base = 'A' if c.isupper() else 'a'
    return chr(25 - (ord(c) - ord(base)) + ord(base))

LEVELS = []

def quote(balance, author, segments, start, stages, kind='quote', cipher=None):
    """stages: list of lists of (answer, definition) or (answer, definition, rule)."""
    LEVELS.append(dict(balance=balance, kind=kind, author=author, segments=segments,
                       start=start, stages=stages, cipher=cipher))

def riddle(balance, kind, intro_answer, stages):
    """stages: list of dict(answer, text, pics=[visible, hidden], hints=[(text, pic or None)])."""
    LEVELS.append(dict(balance=balance, kind=kind, intro=intro_answer, rstages=stages))

# ---------------------------------------------------------------- quote and decode levels

quote(1, 'Lewis Carroll',
      ['Begin at the beginning,', 'and go on till you come to the end:', 'then stop.'],
      'CLATTER', [
          [('CHATTER', 'to talk fast about small things'),
           ('SHATTER', 'to break into many pieces, like a dropped glass'),
           ('SPATTER', 'to splash with small drops, like mud from a puddle'),
           ('SPATTERS', 'a hot frying pan ___ fat all over the cooker')],
          [('PATTERS', 'rain ___ softly on the window'),
           ('PATTERNS', 'stripes and spots on fabric'),
           ('PATTERN', 'a paper shape that a dress is cut out by'),
           ('PATTER', 'the pitter-___ of tiny feet')],
      ])

quote(2, 'Benjamin Franklin', ['Well done', 'is better', 'than well said.'],
      'WELL', [
          [('WALL', 'it stands between two rooms'),
           ('WAIL', 'a long, loud cry')],
          [('SAIL', 'a ship catches the wind in it'),
           ('SAID', 'spoke out loud (the past of "say")')],
      ])

quote(4, 'Alexander Pope', ['To err is human;', 'to forgive,', 'divine.'],
      'ERR', [
          [('EAR', 'you hear with it'),
           ('FAR', 'a long way off'),
           ('FIR', 'an evergreen tree with needles')],
          [('FIRE', 'it burns in the fireplace'),
           ('FIVE', 'the number of fingers on one hand'),
           ('GIVE', 'to hand over as a present')],
      ])

quote(5, 'Benjamin Franklin', ['Lost time', 'is never found again.'],
      'DOME', [
          [('DIME', 'a ten-cent coin'),
           ('TIME', 'decode {coded}. Each coded letter is the one after the real '
                    'letter: B stands for A')],
          [('LIME', 'a small green citrus fruit'),
           ('LIVE', 'to have your home somewhere'),
           ('LIVER', 'an organ that cleans your blood'),
           ('LEVER', 'a bar you push down to lift something'),
           ('NEVER', 'not at any time')],
      ], kind='decode', cipher=('shift', 1))

quote(7, 'William Shakespeare', ['Brevity', 'is the soul', 'of wit.'],
      'WOOL', [
          [('FOOL', 'a silly person; a jester at court'),
           ('FOUL', 'a rule broken in a game'),
           ('SOUL', 'the spirit of a person')],
          [('SOIL', 'earth that plants grow in'),
           ('SILO', 'a tall farm tower that stores grain', 'move'),
           ('SILT', 'fine mud left behind by a river'),
           ('WILT', 'what flowers do without water'),
           ('WIT', 'cleverness with words')],
      ])

quote(9, 'Ralph Waldo Emerson', ['The only way', 'to have a friend', 'is to be one.'],
      'PLAY', [
          [('PAY', 'to give money for something'),
           ('WAY', 'decode {coded}. Each coded letter is two after the real letter: '
                   'C stands for A')],
          [('WAVY', 'curving up and down, like some hair'),
           ('WAVE', 'to move your hand to say hello'),
           ('HAVE', 'to own or to hold')],
          [('CAVE', 'a hollow in a hillside where bats may sleep'),
           ('CANE', 'a walking stick'),
           ('CONE', 'ice cream sits on top of one'),
           ('ONE', 'the first number')],
      ], kind='decode', cipher=('shift', 2))

quote(10, 'Oscar Wilde', ['I can resist', 'everything', 'except temptation.'],
      'CAN', [
          [('PAN', 'you fry eggs in it'),
           ('PANE', 'a sheet of glass in a window'),
           ('CANE', 'sugar ___: a tall grass that gives us sugar'),
           ('CAKE', 'a sweet treat with candles on your birthday')],
          [('CARE', 'to look after someone'),
           ('CART', 'a trolley you push around a supermarket'),
           ('TART', 'a sweet pastry filled with fruit or jam')],
      ])

quote(12, 'Benjamin Franklin', ['Little strokes', 'fell great', 'oaks.'],
      'TALL', [
          [('TELL', 'to let someone know'),
           ('FELL', 'to chop down a tree')],
          [('SELL', 'to swap something for money'),
           ('SEAL', 'an animal that barks and swims'),
           ('SEAR', 'to brown meat quickly in a hot pan'),
           ('SOAR', 'to fly high in the sky'),
           ('SOAK', 'to make very wet'),
           ('OAKS', 'big trees that grow from acorns', 'move')],
      ])

quote(13, 'John Keats', ['A thing', 'of beauty', 'is a joy for ever.'],
      'CHICK', [
          [('THICK', 'not thin'),
           ('THINK', 'to use your brain'),
           ('THING', 'decode {coded}. The alphabet is turned back to front: '
                     'Z stands for A, Y for B')],
          [('THIN', 'the opposite of thick'),
           ('TIN', 'a metal can for beans'),
           ('FIN', 'a fish swims with it'),
           ('FIR', 'a tree often hung with Christmas lights'),
           ('FOR', 'in favour of; not against')],
          [('FOG', 'thick mist'),
           ('JOG', 'to run slowly'),
           ('JOY', 'great happiness')],
      ], kind='decode', cipher=('atbash',))

quote(15, 'William Shakespeare', ['Love all, trust a few,', 'do wrong', 'to none.'],
      'FEW', [
          [('NEW', 'just made; not old'),
           ('NET', 'a fisherman throws it into the sea'),
           ('NUT', 'a squirrel buries it'),
           ('NUN', 'a woman who lives in a convent'),
           ('RUN', 'to go faster than walking'),
           ('RUNG', 'a step of a ladder'),
           ('WRUNG', 'twisted hard to squeeze the water out'),
           ('WRONG', 'not right')],
          [('WRING', 'to twist a wet cloth dry'),
           ('WING', 'a bird flies with it'),
           ('WINE', 'a drink made from grapes'),
           ('NINE', 'the number after eight'),
           ('NONE', 'not any')],
      ])

quote(17, 'Edward Bulwer-Lytton', ['The pen', 'is mightier than', 'the sword.'],
      'BEAR', [
          [('PEAR', 'a fruit that is narrow at the top'),
           ('PEA', 'a small green ball that grows in a pod'),
           ('PEN', 'decode {coded}. Each coded letter is three after the real '
                   'letter: D stands for A')],
          [('TEN', 'the number after nine'),
           ('TEEN', 'someone aged thirteen to nineteen', 'double'),
           ('THEN', 'after that'),
           ('THAN', 'a word for comparing: bigger ___ a mouse')],
          [('TAN', 'skin turned brown by the sun'),
           ('TAR', 'black, sticky stuff on roads'),
           ('WAR', 'the opposite of peace'),
           ('WARD', 'a room of beds in a hospital'),
           ('WORD', 'you are reading one right now'),
           ('SWORD', "a knight's long blade")],
      ], kind='decode', cipher=('shift', 3))

quote(18, 'Alfred Tennyson', ['To strive,', 'to seek,', 'to find,', 'and not to yield.'],
      'BEAM', [
          [('SEAM', 'the line where two pieces of cloth are sewn'),
           ('SEEM', 'to appear to be'),
           ('SEEK', 'to look for')],
          [('SEED', 'a plant grows from it'),
           ('FEED', 'to give food to'),
           ('FEND', '___ for yourself: look after yourself'),
           ('FIND', 'to discover what you were looking for')],
          [('FIEND', 'an evil spirit; a demon'),
           ('FIELD', "a farmer's grassy land"),
           ('YIELD', 'to give way; to surrender')],
      ])

quote(20, 'Henry Wadsworth Longfellow',
      ['Into each life', 'some rain must fall,', 'some days must be', 'dark and dreary.'],
      'LIFE', [
          [('LINE', 'a long, thin mark'),
           ('VINE', 'a climbing plant that grapes grow on'),
           ('VEIN', 'a tube that carries blood back to the heart', 'move'),
           ('VAIN', 'too proud of your looks'),
           ('RAIN', 'water falling from the clouds')],
          [('RAN', 'moved quickly on foot, yesterday'),
           ('RAY', 'a beam of sunlight'),
           ('DAY', 'the opposite of night'),
           ('DAYS', 'there are seven of them in a week')],
          [('BAYS', 'parts of the sea that curve into the land'),
           ('BARS', 'chocolate often comes in these'),
           ('BARK', 'the sound a dog makes'),
           ('DARK', 'without light')],
      ])

quote(22, 'John Milton', ['They also serve', 'who only stand', 'and wait.'],
      'FREE', [
          [('TREE', 'it has a trunk and branches'),
           ('THEE', 'an old word for "you"'),
           ('THEY', 'decode {coded}. Each coded letter is the one before the real '
                    'letter: S stands for T')],
          [('THY', 'an old word for "your"'),
           ('WHY', 'the question word that asks for a reason'),
           ('WHO', 'the question word that asks for a person')],
          [('WOO', "to try to win someone's love"),
           ('WON', 'came first in a race'),
           ('WIN', 'to come first'),
           ('WIT', 'a quick sense of humour'),
           ('WAIT', 'to stay until something happens')],
      ], kind='decode', cipher=('shift', -1))

quote(23, 'John Donne',
      ['No man is an island,', 'entire of itself;', 'every man is a piece of the continent,',
       'a part of the main.'],
      'MAN', [
          [('MEAN', 'unkind'),
           ('MEAL', 'breakfast, lunch or dinner'),
           ('SEAL', 'an animal that lies on rocks by the sea'),
           ('SELL', 'to offer something for money'),
           ('SELF', 'your own person')],
          [('SHELF', 'a flat board that holds books'),
           ('SHELL', 'the hard home a snail carries on its back'),
           ('SMELL', 'what your nose does'),
           ('SMALL', 'little')],
          [('STALL', 'a table at a market'),
           ('TALL', 'high, like a giraffe'),
           ('TAIL', 'a dog wags it'),
           ('MAIL', 'letters brought by the postman'),
           ('MAIN', 'most important')],
      ])

quote(25, 'Ralph Waldo Emerson', ['Nothing great', 'was ever achieved', 'without enthusiasm.'],
      'GREAT', [
          [('GREET', 'to say hello to'),
           ('GREED', 'always wanting more and more'),
           ('REED', 'a tall grass that grows by water'),
           ('DEER', 'a forest animal with antlers', 'reverse'),
           ('VEER', 'to swerve suddenly'),
           ('EVER', 'at any time', 'swap')],
          [('OVER', 'above; or finished'),
           ('MOVER', 'someone who carries furniture to a new house'),
           ('MOVE', 'to change place'),
           ('MORE', 'a greater amount'),
           ('TORE', 'ripped: she ___ the page out of her notebook'),
           ('TIRE', 'to grow weary'),
           ('FIRE', 'flames; or the spark of enthusiasm')],
      ])

quote(26, 'Benjamin Franklin',
      ['Early to bed', 'and early to rise,', 'makes a man healthy, wealthy and wise.'],
      'AHEAD', [
          [('HEAD', 'the top part of your body'),
           ('BEAD', 'a small ball threaded on a necklace'),
           ('BED', 'decode {coded}. Each coded letter is thirteen along: N stands '
                   'for A and A for N')],
          [('BID', 'an offer at an auction'),
           ('BIDE', '___ your time: wait patiently'),
           ('RIDE', 'to sit on a bike or a horse and go'),
           ('RISE', 'to go up, as the sun does in the morning')],
          [('RICE', 'white grains often eaten with curry'),
           ('NICE', 'pleasant and kind'),
           ('NINE', 'a cat is said to have this many lives'),
           ('WINE', 'grapes are crushed to make it'),
           ('WISE', 'knowing a lot, like an old owl')],
      ], kind='decode', cipher=('shift', 13))

quote(28, 'William Blake',
      ['To see a World in a Grain of Sand', 'And a Heaven in a Wild Flower,',
       'Hold Infinity in the palm of your hand', 'And Eternity in an hour.'],
      'SAND', [
          [('WAND', 'a magician waves it'),
           ('WIND', 'moving air'),
           ('WILD', 'not tame')],
          [('MILD', 'gentle; not too strong'),
           ('MILE', 'a distance of about 1.6 kilometres'),
           ('MALE', 'not female'),
           ('PALE', 'having very little colour'),
           ('PALM', 'the inside of your hand')],
          [('PAL', 'a friend'),
           ('PAR', 'the usual score for a hole in golf'),
           ('OAR', 'you row a boat with it'),
           ('OUR', 'belonging to us'),
           ('HOUR', 'sixty minutes')],
      ])

quote(30, 'William Shakespeare',
      ["All the world's a stage,", 'And all the men and women merely players;',
       'They have their exits and their entrances;', 'And one man in his time plays many parts.'],
      'STAGE', [
          [('STAG', 'a male deer'),
           ('STAY', 'to remain'),
           ('SLAY', 'what a knight does to a dragon'),
           ('PLAY', 'what actors put on in a theatre')],
          [('LAY', 'what a hen does to an egg'),
           ('HAY', 'dried grass fed to horses'),
           ('HAT', 'you wear it on your head'),
           ('HATE', 'the opposite of love'),
           ('HAVE', 'to own')],
          [('PAVE', 'to cover a path with flat stones'),
           ('PARE', 'to peel an apple thinly'),
           ('PART', 'a role in a play'),
           ('PARTS', 'roles played by actors')],
      ])

quote(1002, 'Edgar Allan Poe', ['All that we see', 'or seem', 'is but a dream within a dream.'],
      'TREE', [
          [('FREE', 'costing nothing'),
           ('FEE', 'the money you pay for a service'),
           ('SEE', 'decode {coded}. Each coded letter is four after the real '
                   'letter: E stands for A')],
          [('BEE', 'it buzzes and makes honey'),
           ('BEEN', 'I have ___ here before'),
           ('SEEN', 'looked at: I have ___ it'),
           ('SEEM', 'to appear to be')],
          [('SEAM', 'where two pieces of cloth are sewn together'),
           ('REAM', 'a pack of five hundred sheets of paper'),
           ('DREAM', 'what you see while you sleep')],
      ], kind='decode', cipher=('shift', 4))

quote(1003, 'William Shakespeare',
      ['We are such stuff', 'as dreams are made on,', 'and our little life',
       'is rounded with a sleep.'],
      'ARE', [
          [('CARE', 'to look after'),
           ('MARE', 'a female horse'),
           ('MADE', 'built or created')],
          [('WADE', 'to walk through shallow water'),
           ('WIDE', 'broad; not narrow'),
           ('WIFE', 'a married woman'),
           ('LIFE', 'the time between birth and death')],
          [('LIE', 'to rest flat in bed'),
           ('TIE', 'a strip of cloth worn around a collar'),
           ('TEE', 'a golf ball sits on it'),
           ('SEE', 'to look with your eyes'),
           ('SEEP', 'to leak out slowly'),
           ('SLEEP', 'what you do at night in bed')],
      ])

# ---------------------------------------------------------------- riddle levels

def rs(answer, text, pics, hints):
    return dict(answer=answer, text=text, pics=pics, hints=hints)

riddle(3, 'brain_riddle', 'RIDDLE', [
    rs('CLOCK', 'I have a face and two hands, but I cannot smile or clap. I tell you something '
                'all day long. What am I?',
       ['riddle_clock_shadow', 'riddle_clock'],
       [('I hang on a wall or stand beside your bed.', None), ('Tick-tock, tick-tock!', None)]),
    rs('EGG', 'You have to break me before you can use me. What am I?',
       ['riddle_egg_shadow', 'riddle_egg'],
       [('A hen lays me.', None), ('You can boil, fry or scramble me.', 'hint_pan')]),
])

riddle(14, 'brain_riddle', 'RIDDLE', [
    rs('CANDLE', 'I am tall when I am young and short when I am old. What am I?',
       ['riddle_candle_shadow', 'riddle_candle'],
       [('Light me when the power goes out.', None), ('I stand on birthday cakes.', None)]),
    rs('UMBRELLA', 'What goes up when the rain comes down?',
       ['riddle_umbrella_shadow', 'riddle_umbrella'],
       [('You hold it over your head.', 'hint_raincloud'),
        ('It opens wide and folds away small.', None)]),
    rs('SPONGE', 'I am full of holes, yet I can hold water. What am I?',
       ['riddle_sponge_shadow', 'riddle_sponge'],
       [('You wash the dishes with me.', None), ('I am soft, squashy and often yellow.', None)]),
])

riddle(24, 'brain_riddle', 'RIDDLE', [
    rs('PIANO', 'I have many keys, but I cannot open a single lock. What am I?',
       ['riddle_piano_shadow', 'riddle_piano'],
       [('My keys are black and white.', None), ('Musicians play me.', None)]),
    rs('BOTTLE', 'I have a neck but no head, and I wear a cap. What am I?',
       ['riddle_bottle_shadow', 'riddle_bottle'],
       [('Water, milk or juice is poured out of me.', None),
        ('I am made of glass or plastic.', None)]),
    rs('STAMP', 'I travel all around the world, yet I stay in one corner. What am I?',
       ['riddle_stamp_shadow', 'riddle_stamp'],
       [('Look at the top corner of a letter.', 'hint_envelope'),
        ('You stick me on an envelope before you post it.', None)]),
])

riddle(6, 'brain_missing', 'MISSING', [
    rs('DOOR', 'Something is missing from this house. What is it?',
       ['missing_house', 'missing_house_whole'],
       [('How would you get inside?', None), ('You knock on it.', None)]),
    rs('HANDLE', 'Something is missing from this cup. What is it?',
       ['missing_cup', 'missing_cup_whole'],
       [('Hot tea would burn your fingers without it.', None),
        ('You hold a cup by it.', None)]),
])

riddle(16, 'brain_missing', 'MISSING', [
    rs('WHEEL', 'Something is missing from this bicycle. What is it?',
       ['missing_bicycle', 'missing_bicycle_whole'],
       [('A bicycle needs two of them.', None), ('It is round and has spokes.', None)]),
    rs('NOSE', 'Something is missing from this face. What is it?',
       ['missing_face', 'missing_face_whole'],
       [('It sits in the middle of your face.', None), ('You smell with it.', None)]),
    rs('LEG', 'Something is missing from this table. What is it?',
       ['missing_table', 'missing_table_whole'],
       [('Most tables stand on four of them.', None), ('You walk on two of them.', None)]),
])

riddle(27, 'brain_missing', 'MISSING', [
    rs('SPOUT', 'Something is missing from this teapot. What is it?',
       ['missing_teapot', 'missing_teapot_whole'],
       [('Where would the tea pour out?', None), ("It sticks out like the teapot's nose.", None)]),
    rs('HANDS', 'Something is missing from this clock. What is it?',
       ['missing_clock', 'missing_clock_whole'],
       [('How could you tell the time?', None), ('There is a long one and a short one.', None)]),
    rs('RUNG', 'Something is missing from this ladder. What is it?',
       ['missing_ladder', 'missing_ladder_whole'],
       [('Look closely at the steps of the ladder.', None),
        ('Its name rhymes with "sung".', None)]),
])

riddle(8, 'brain_find', 'FIND', [
    rs('PEAR', 'All of these fruits are apples except one. Which fruit is the odd one out?',
       ['find_pear', 'find_pear_found'],
       [('Look for a different shape.', None),
        ('It is narrow at the top and round at the bottom.', None)]),
    rs('HEART', 'Find the shape that is not a star. What is it?',
       ['find_heart', 'find_heart_found'],
       [('It is in the bottom row.', None), ('It is the sign of love.', None)]),
])

riddle(19, 'brain_find', 'FIND', [
    rs('SHEEP', 'One of these fluffy clouds is not a cloud at all. What is it?',
       ['find_sheep', 'find_sheep_found'],
       [('Look for little legs.', None), ('It says baa.', None)]),
    rs('FISH', 'One of these leaves can swim. What is it?',
       ['find_fish', 'find_fish_found'],
       [('Look for an eye and a tail.', None), ('It lives in water.', None)]),
    rs('MUSHROOM', 'Find the one that is not an umbrella. What is it?',
       ['find_mushroom', 'find_mushroom_found'],
       [('It grows in the forest.', None), ('It has a thick stalk instead of a handle.', None)]),
])

riddle(29, 'brain_find', 'FIND', [
    rs('BANANA', 'One of these moons is not in the sky. What is it?',
       ['find_banana', 'find_banana_found'],
       [('It is yellow and curved, and you can peel it.', None), ('Monkeys love it.', None)]),
    rs('STRAWBERRY', 'One of these hearts is good to eat. What is it?',
       ['find_strawberry', 'find_strawberry_found'],
       [('Look for tiny seeds and green leaves.', None), ('It is a red summer berry.', None)]),
    rs('PUMPKIN', 'One of these oranges is not an orange. What is it?',
       ['find_pumpkin', 'find_pumpkin_found'],
       [('Look for deep ridges and a thick stalk.', None),
        ('It is carved into a lantern at Halloween.', None)]),
])

riddle(11, 'brain_MaRRs', 'SUM', [
    rs('SUNFLOWER', 'Add the two pictures together. What one word do they make?',
       ['sum_sunflower', 'sum_sunflower_whole'],
       [('The first picture shines in the sky.', None),
        ('A tall yellow flower that turns to face the sun.', None)]),
    rs('STARFISH', 'Add the two pictures together. What one word do they make?',
       ['sum_starfish', 'sum_starfish_whole'],
       [('Twinkle, twinkle, little...', None), ('It lives in the sea and has five arms.', None)]),
])

riddle(21, 'brain_MaRRs', 'SUM', [
    rs('RAINBOW', 'Add the two pictures together. What one word do they make?',
       ['sum_rainbow', 'sum_rainbow_whole'],
       [('Water falls from the first picture.', None),
        ('It has seven colours and shows up after a shower.', None)]),
    rs('SNOWMAN', 'Add the two pictures together. What one word do they make?',
       ['sum_snowman', 'sum_snowman_whole'],
       [('The first picture is cold and white.', None), ('Children build him in winter.', None)]),
    rs('CUPCAKE', 'Add the two pictures together. What one word do they make?',
       ['sum_cupcake', 'sum_cupcake_whole'],
       [('You drink tea from the first picture.', None),
        ('A small cake baked in a paper case.', None)]),
])

riddle(1001, 'brain_MaRRs', 'SUM', [
    rs('BUTTERFLY', 'Add the two pictures together. What one word do they make?',
       ['sum_butterfly', 'sum_butterfly_whole'],
       [('You spread the first picture on toast.', None),
        ('An insect with big, colourful wings.', None)]),
    rs('KEYHOLE', 'Add the two pictures together. What one word do they make?',
       ['sum_keyhole', 'sum_keyhole_whole'],
       [('The first picture opens a lock.', None), ('You put a key into it.', None)]),
    rs('PANCAKE', 'Add the two pictures together. What one word do they make?',
       ['sum_pancake', 'sum_pancake_whole'],
       [('You fry food in the first picture.', None),
        ('Flat and round, often eaten with syrup.', None)]),
])

# ---------------------------------------------------------------- building the document

def step(stage, number, rule, value, answer, text):
    return {'stage': stage, 'clueNumber': number, 'clueType': rule, 'clueValue': value,
            'answer': answer, 'text': text}

def cipher_fn(c):
    if c[0] == 'shift': return caesar(c[1])
    if c[0] == 'atbash': return atbash
    raise AssertionError(c)

def quote_markup(lv):
    segs = lv['segments']
    out = '<q>' + lv['author'] + '</q>'
    if lv['kind'] == 'quote':
        out += ' '.join(f'<s{k}>{seg}</s{k}>' for k, seg in enumerate(segs))
        return out
    # Decode: every word of the first segment is its own "s1" span so punctuation and blanks
    # stay outside the code.
    first, rest = segs[0], segs[1:]
    words = first.split(' ')
    for w in words:
        assert w.isalpha(), w
    code = ''.join(cipher_fn(lv['cipher'])(ch) for w in words for ch in w)
    body = ' '.join(f'<s1>{w}</s1>' for w in words)
    body += ''.join(' ' + f'<s{k + 2}>{seg}</s{k + 2}>' for k, seg in enumerate(rest))
    return out + f'<s0>{code}</s0>' + body

ORDINALS = ['first', 'second', 'third', 'fourth', 'fifth', 'sixth']

def coded_word(lv, answer):
    """The coded word whose plain form is the answer, as the decode clue names it: "UJNF",
    the second coded word."""
    words = lv['segments'][0].split(' ')
    places = [i for i, w in enumerate(words) if w.upper() == answer.upper()]
    assert len(places) == 1, (lv['balance'], answer)
    code = ''.join(cipher_fn(lv['cipher'])(ch) for ch in words[places[0]])
    return f'"{code.upper()}", the {ORDINALS[places[0]]} coded word'

def build_quote(lv):
    kind = lv['kind']
    nplay = len(lv['stages'])
    expected_segments = nplay + 1 if kind == 'quote' else nplay
    assert len(lv['segments']) == expected_segments, (lv['balance'], len(lv['segments']))
    stages = [{'stage': [step(0, 0, kind, '', lv['start'], quote_markup(lv))]}]
    number = 0
    prev = lv['start']
    seen = {prev}
    for s, st in enumerate(lv['stages'], start=1):
        steps = []
        for item in st:
            answer, definition = item[0], item[1]
            if '{coded}' in definition:
                assert kind == 'decode', lv['balance']
                definition = definition.replace('{coded}', coded_word(lv, answer))
            rule = item[2] if len(item) > 2 else guess_rule(prev, answer)
            value = rule_value(rule, prev, answer)
            assert answer not in seen, (lv['balance'], answer)
            seen.add(answer)
            number += 1
            steps.append(step(s, number, rule, value, answer, f'{PREFIX[rule]}: {definition}'))
            prev = answer
        stages.append({'stage': steps})
    return stages

def hint_markup(text, pic):
    return '<h><t>' + text + '</t>' + (f'<p>{pic}</p>' if pic else '') + '</h>'

def build_riddle(lv):
    stages = [{'stage': [step(0, 0, lv['kind'], '', lv['intro'], '')]}]
    for s, st in enumerate(lv['rstages'], start=1):
        text = ('<s><t>' + st['text'] + '</t>' + ''.join(f'<p>{p}</p>' for p in st['pics']) +
                ''.join(hint_markup(t, p) for t, p in st['hints']) + '</s>')
        stages.append({'stage': [step(s, s, lv['kind'], '', st['answer'], text)]})
    return stages

def main(path):
    ordered = sorted((l for l in LEVELS if l['balance'] < 1000), key=lambda l: l['balance'])
    ordered += sorted((l for l in LEVELS if l['balance'] >= 1000), key=lambda l: l['balance'])
    assert [l['balance'] for l in ordered[:30]] == list(range(1, 31))
    levels = []
    for order, lv in enumerate(ordered, start=1):
        stages = build_riddle(lv) if 'rstages' in lv else build_quote(lv)
        levels.append({'level': {'orderNum': order, 'balance': lv['balance'], 'parameters': [],
                                 'stages': stages}})
    doc = {'data': {'levels': [{'locale': 'EN', 'levels': levels}]}}
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write('\n')
    pics = sorted({p for l in LEVELS if 'rstages' in l for st in l['rstages']
                   for p in st['pics'] + [h[1] for h in st['hints'] if h[1]]})
    print(len(levels), 'levels;', len(pics), 'pictures:', ' '.join(pics))
    for lv in ordered:
        if 'rstages' in lv:
            print(lv['balance'], lv['kind'], '/'.join(s['answer'] for s in lv['rstages']))
        else:
            print(lv['balance'], lv['kind'], lv['author'], lv['start'], '|'.join(
                ' '.join(i[0] for i in st) for st in lv['stages']))

if __name__ == '__main__':
    main(sys.argv[1])

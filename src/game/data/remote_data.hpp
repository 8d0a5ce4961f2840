#pragma once
// A record of remote data with no fields; nothing in the game makes one.

namespace game::data {

class RemoteData {};

}  // namespace game::data

#pragma once

#include <string>
#include <string_view>

namespace casino::server {

// What the request log prints for a device: a short keyed hash of its identifier. The key
// is drawn afresh when the process starts, so within one run the same device always
// shows the same tag and its requests can be followed, while the tag says nothing about
// the identifier itself, however short the identifier is.
std::string DeviceTag(std::string_view device);

} // namespace casino::server

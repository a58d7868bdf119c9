#pragma once
// Ids put into routes and query values are percent-encoded (RFC 3986): the
// unreserved characters (letters, digits, "-", ".", "_", "~") stay, so a
// normal id reads the same, while "/", "?", "&", "#", spaces and non-ASCII
// bytes can no longer change where a request goes.
#include <string>

namespace ZovNetwork {

std::string EncodeRouteText(const std::string& text);

}  // namespace ZovNetwork

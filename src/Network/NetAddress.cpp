/*
 * Turns dotted-quad text into a host-order number and back, with inet_pton for reading and plain
 * shifts for writing.
 */
#include "Network/NetAddress.h"

#include <arpa/inet.h>

std::optional<NetAddress> NetAddress::Parse(const std::string& text, std::uint16_t port) {
  in_addr parsed{};
  if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) return std::nullopt;
  // inet_pton fills s_addr in network byte order; without ntohl, IpText would print the bytes
  // reversed on little-endian machines.
  return NetAddress{ntohl(parsed.s_addr), port};
}

NetAddress NetAddress::Loopback(std::uint16_t port) { return NetAddress{INADDR_LOOPBACK, port}; }

std::string NetAddress::IpText() const {
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." + std::to_string((ip >> 8) & 0xFF) +
         "." + std::to_string(ip & 0xFF);
}

std::string NetAddress::ToString() const { return IpText() + ":" + std::to_string(port); }

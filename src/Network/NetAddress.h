#pragma once

#include <cstdint>
#include <optional>
#include <string>

// An IPv4 address and UDP port, both in host byte order.
struct NetAddress {
  std::uint32_t ip = 0;
  std::uint16_t port = 0;

  // The address of dotted-quad text ("192.168.1.20") at port; nothing when the text is not an IPv4 address.
  static std::optional<NetAddress> Parse(const std::string& text, std::uint16_t port);
  // 127.0.0.1 at port.
  static NetAddress Loopback(std::uint16_t port);
  // Dotted-quad text of the address alone.
  std::string IpText() const;
  // "a.b.c.d:port", for log lines.
  std::string ToString() const;

  bool operator==(const NetAddress& other) const { return ip == other.ip && port == other.port; }
  bool operator!=(const NetAddress& other) const { return !(*this == other); }
  bool operator<(const NetAddress& other) const { return ip != other.ip ? ip < other.ip : port < other.port; }
};

/*
 * Carries single datagrams between callers, who use NetAddress values in host byte order, and one
 * non-blocking IPv4 descriptor. Open has to succeed before Send, Receive or LocalAddress give
 * anything useful; until then m_descriptor is -1 and they return a failure or an empty address
 * without a system call. Failed sends and receives pass errno through StatusOf, so callers see a
 * Status and not a system error number.
 */
#include "Network/UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Core/Log.h"

namespace {
sockaddr_in ToSockaddr(const NetAddress& address) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address.ip);
  result.sin_port = htons(address.port);
  return result;
}

NetAddress FromSockaddr(const sockaddr_in& address) {
  return NetAddress{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// EINTR counts as well: an interrupted call is not repeated here, and the caller tries again as if
// nothing had been ready.
bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }
// Linux reports an ICMP port-unreachable on a later call as ECONNREFUSED.
bool IsConnectionReset(int error) { return error == ECONNRESET || error == ECONNREFUSED; }

DatagramEndpoint::Status StatusOf(int error) {
  if (IsWouldBlock(error)) return DatagramEndpoint::Status::WouldBlock;
  if (IsConnectionReset(error)) return DatagramEndpoint::Status::ConnectionReset;
  return DatagramEndpoint::Status::Failed;
}
}  // namespace

UdpSocket::~UdpSocket() { Close(); }

bool UdpSocket::Open(const NetAddress& bindAddress, bool reuseAddress) {
  Close();
  m_descriptor = socket(AF_INET, SOCK_DGRAM, 0);
  // The message is built before Close, because close() may overwrite errno.
  const auto fail = [this](const std::string& step) {
    Log::CoreError("UDP socket: " + step + " failed: " + std::strerror(errno));
    Close();
    return false;
  };
  if (m_descriptor < 0) return fail("socket");
  const int flags = fcntl(m_descriptor, F_GETFL, 0);
  // The flag is added to those read above, so the descriptor's other flags stay set.
  if (flags < 0 || fcntl(m_descriptor, F_SETFL, flags | O_NONBLOCK) < 0) return fail("non-blocking mode");
  // The option is an int on POSIX; a one-byte value is refused.
  const int reuse = 1;
  // Has to come before bind, which is where the option is consulted.
  if (reuseAddress && setsockopt(m_descriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) < 0)
    return fail("SO_REUSEADDR");
  const sockaddr_in address = ToSockaddr(bindAddress);
  if (bind(m_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
    return fail("bind to " + bindAddress.ToString());
  return true;
}

void UdpSocket::Close() {
  if (m_descriptor >= 0) close(m_descriptor);
  // Marks the socket closed, so a second Close, or the one at the start of Open, does nothing.
  m_descriptor = -1;
}

DatagramEndpoint::Received UdpSocket::Receive(std::uint8_t* buffer, std::size_t capacity) {
  Received result;
  if (m_descriptor < 0) {
    result.status = Status::Failed;
    return result;
  }
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  const ssize_t length =
      recvfrom(m_descriptor, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromLength);
  // Only a negative length is an error; 0 is a valid empty datagram and gives Done. With a
  // capacity of 1000, a datagram of 1200 bytes gives length 1200 while only 1000 bytes were
  // written.
  if (length < 0) {
    result.status = StatusOf(errno);
    return result;
  }
  result.status = Status::Done;
  result.length = static_cast<std::size_t>(length);
  result.from = FromSockaddr(from);
  return result;
}

DatagramEndpoint::Status UdpSocket::Send(const NetAddress& destination, const std::uint8_t* bytes, std::size_t size) {
  if (m_descriptor < 0) return Status::Failed;
  const sockaddr_in to = ToSockaddr(destination);
  const ssize_t sent = sendto(m_descriptor, bytes, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (sent < 0) return StatusOf(errno);
  // A datagram counts as sent only when the system took all of it.
  return static_cast<std::size_t>(sent) == size ? Status::Done : Status::Failed;
}

NetAddress UdpSocket::LocalAddress() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // After a bind to port 0 this is how the port the system picked is found.
  if (m_descriptor < 0 || getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&address), &length) < 0) return {};
  return FromSockaddr(address);
}

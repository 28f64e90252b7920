/*
 * Moves single records between a DatagramEndpoint and the network code, one datagram per record.
 * Receiving passes what the endpoint delivers through length, source and content checks, in that
 * order, before handing it out; sending turns the record into bytes and reduces the endpoint's
 * status to true or false. Both directions report a connection reset to NetworkManager, which
 * decides whether the session ends.
 */
#include "Network/NetTransport.h"

#include <chrono>
#include <string>

#include "Network/NetDropLog.h"
#include "Network/NetMessageValidator.h"
#include "Network/NetworkManager.h"

namespace {
using Clock = std::chrono::steady_clock;
// One byte more than a record, so that a longer datagram is seen as longer whatever the endpoint reports.
constexpr std::size_t kReceiveBufferSize = kNetMessageSize + 1;
}  // namespace

NetMessage ReceiveNetMessage(DatagramEndpoint& endpoint, NetAddress& from, int timeoutMicroseconds,
                             const NetSourceFilter& isGameSource) {
  const Clock::time_point start = Clock::now();
  const auto timeout = std::chrono::microseconds(timeoutMicroseconds);
  std::uint8_t buffer[kReceiveBufferSize];
  for (;;) {
    // The receive comes before the clock check at the bottom, so even a time-out of 0 takes one
    // datagram that is already waiting.
    const DatagramEndpoint::Received received = endpoint.Receive(buffer, sizeof buffer);
    switch (received.status) {
      case DatagramEndpoint::Status::Done: {
        const NetAddress& source = received.from;
        if (received.length > kNetMessageSize) {
          NetDropLog::Report(source, std::to_string(received.length) + " bytes, longer than a record");
          return NetMessage::Empty();
        }
        if (received.length < kNetMessageSize) {
          NetDropLog::Report(source, std::to_string(received.length) + " bytes, shorter than a record");
          // This break leaves only the switch: the poll goes on, but through the time check below,
          // so unusable datagrams do not extend the time-out.
          break;
        }
        if (isGameSource && !isGameSource(received.from)) {
          NetDropLog::Report(source, "the address is not part of the game");
          break;
        }
        const NetMessage message = NetMessage::FromBytes(buffer);
        const std::string fault = NetMessageValidator::FindFault(message);
        if (!fault.empty()) {
          NetDropLog::Report(source, fault);
          break;
        }
        from = received.from;
        return message;
      }
      case DatagramEndpoint::Status::WouldBlock:
        // When nothing can arrive during the wait, polling on would only burn the rest of the
        // time-out.
        if (!endpoint.CanArriveWhileWaiting()) return NetMessage::Empty();
        break;
      case DatagramEndpoint::Status::ConnectionReset:
        NetworkManager::OnConnectionReset();
        return NetMessage::Empty();
      case DatagramEndpoint::Status::Failed:
        return NetMessage::Empty();
    }
    if (Clock::now() - start > timeout) return NetMessage::Empty();
  }
}

bool SendNetMessage(DatagramEndpoint& endpoint, const NetAddress& destination, const NetMessage& message) {
  const auto bytes = message.ToBytes();
  switch (endpoint.Send(destination, bytes.data(), bytes.size())) {
    case DatagramEndpoint::Status::Done:
    case DatagramEndpoint::Status::WouldBlock:
      return true;
    case DatagramEndpoint::Status::ConnectionReset:
      NetworkManager::OnConnectionReset();
      return false;
    case DatagramEndpoint::Status::Failed:
      break;
  }
  return false;
}

bool SendNetMessageAsFlagged(DatagramEndpoint& endpoint, const NetAddress& destination, const NetMessage& message) {
  if (!SendNetMessage(endpoint, destination, message)) return false;
  // The result of the second send is dropped: the record already went once, so a failed copy does
  // not count as a failed send.
  if (message.sendTwice) SendNetMessage(endpoint, destination, message);
  return true;
}

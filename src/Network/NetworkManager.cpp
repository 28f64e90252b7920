/*
 * Runs the life of a network session around one current peer: starting it, filling its outgoing
 * queue, updating it and tearing everything down. Gameplay's records go through QueueMessage into
 * the peer's queue, and UpdateNetwork lets the peer work. An end requested while the peer updates
 * is stored and carried out afterwards, because the teardown destroys the peer.
 */
#include "Network/NetworkManager.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Core/Log.h"
#include "Gameplay/GameManager.h"
#include "Editor/ImGuiLayer.h"
#include "Graphics/Window.h"
#include "Network/Client.h"
#include "Network/Host.h"
#include "Network/NetProtocol.h"
#include "Network/NetTransport.h"
#include "Network/NetDropLog.h"

namespace {
// Null until the first GetInstance; deleted at exit.
std::unique_ptr<NetworkManager>& Instance() {
  static std::unique_ptr<NetworkManager> instance;
  return instance;
}
}  // namespace

NetworkManager& NetworkManager::GetInstance() {
  std::unique_ptr<NetworkManager>& instance = Instance();
  if (!instance) instance.reset(new NetworkManager());
  return *instance;
}

BaseNetwork* NetworkManager::CurrentPeer() {
  const std::unique_ptr<NetworkManager>& instance = Instance();
  return instance ? instance->m_currentPeer.get() : nullptr;
}

bool NetworkManager::Exists() { return Instance() != nullptr; }

bool NetworkManager::IsNetworkActive() {
  const std::unique_ptr<NetworkManager>& instance = Instance();
  return instance && instance->m_networkActive && instance->m_currentPeer;
}

void NetworkManager::QueueMessage(const NetMessage& message) {
  BaseNetwork* peer = CurrentPeer();
  if (!peer || message.IsEmpty() || GameManager::GetInstance().m_localGame) return;
  // Dropping before adding keeps the queue at 256 records at most: the 257th pushes out the first.
  if (peer->m_outgoingQueue.size() >= kMaxQueuedMessages) {
    NetDropLog::Report("the oldest record of the outgoing queue", "the queue is full");
    peer->m_outgoingQueue.pop_front();
  }
  peer->m_outgoingQueue.push_back(message);
}

void NetworkManager::UpdateNetwork() {
  if (!IsNetworkActive()) return;
  NetworkManager& self = GetInstance();
  self.m_updating = true;
  self.m_currentPeer->Update();
  self.m_updating = false;
  if (self.m_pendingEndScene) {
    // Both texts are copied because the stored ones are cleared before the call. m_updating must
    // be false by then, or EndSession would only store the request again.
    const std::string scene = *self.m_pendingEndScene;
    const std::string notice = self.m_pendingNotice;
    self.m_pendingEndScene.reset();
    self.m_pendingNotice.clear();
    self.EndSession(scene, notice);
  }
}

// A reset while the peer is not in a match is ignored. During the peer's update the end is only
// noted, so the peer still exists when control returns to it.
void NetworkManager::OnConnectionReset() {
  BaseNetwork* peer = CurrentPeer();
  if (peer && peer->m_inGame) GetInstance().EndSession(kMainMenu);
}

void NetworkManager::StartSession(std::unique_ptr<BaseNetwork> peer) {
  // Replacing the peer during its update would destroy the object whose method is still running.
  ENGINE_ASSERT(!m_updating);
  if (m_currentPeer) {
    m_currentPeer->Close();
    m_currentPeer.reset();
  }
  m_currentPeer = std::move(peer);
  m_networkActive = m_currentPeer != nullptr;
  if (!m_currentPeer) return;
  m_currentPeer->m_playerCount = 3;
  m_currentPeer->Open();
}

void NetworkManager::CreateNetwork(int role) {
  std::unique_ptr<BaseNetwork> peer;
  if (role == 0) {
    peer = std::make_unique<Host>();
    // Only a host looks up its address: the lookup overwrites m_ipText, which for a client holds
    // the address to join.
    LookUpLocalIp();
  } else {
    peer = std::make_unique<Client>();
  }
  StartSession(std::move(peer));
}

void NetworkManager::LeaveAsHost() {
  // The message goes out first, while the peer is still open; EndSession closes it.
  if (auto* host = dynamic_cast<Host*>(m_currentPeer.get()))
    host->SendToClients(NetProtocol::BuildLobbyMessage(false, true, -1, -1, nullptr, false, host));
  EndSession(kNetworkMenu);
}

void NetworkManager::LookUpLocalIp() {
  m_ipText = "0.0.0.0";
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    Log::CoreWarn("Hosting: the list of network interfaces could not be read");
    return;
  }
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // An interface can have no address, so null is tested first. Past this line the family is
    // IPv4, which makes the sockaddr_in cast below valid.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) continue;
    m_ipText = text;
    // The first match wins; leaving by break rather than return lets the list be freed below.
    break;
  }
  freeifaddrs(interfaces);
}

void NetworkManager::EndSession(const std::string& sceneFile, const std::string& notice) {
  if (m_updating) {
    if (!m_pendingEndScene) {
      m_pendingEndScene = sceneFile;
      m_pendingNotice = notice;
    }
    return;
  }
  // An empty notice leaves one that is still showing in place.
  if (!notice.empty()) {
    m_notice = notice;
    m_noticeSeconds = kNoticeSeconds;
  }
  GameManager& match = GameManager::GetInstance();
  m_joining = false;
  // From here on QueueMessage refuses records, so none is queued for the peer being closed.
  match.m_localGame = true;
  if (m_currentPeer) {
    m_currentPeer->Close();
    m_currentPeer.reset();
  }
  m_networkActive = false;
  m_joinCountdown = 0.0f;
  match.m_numPlayers = 1;
  Window::GetInstance().SetSingleViewport("Player0");
  m_ipText = "0.0.0.0";
  m_ipInput.fill('\0');
  match.ClearPlayers();
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(sceneFile));
}

// Unlike EndSession, this leaves the players, the viewports and the scene as they are.
void NetworkManager::Shutdown(bool destroyInterface) {
  ENGINE_ASSERT(!m_updating);
  if (destroyInterface) ImGuiLayer::GetInstance().Detach();
  if (m_currentPeer) {
    m_currentPeer->Close();
    m_currentPeer.reset();
  }
  m_networkActive = false;
}

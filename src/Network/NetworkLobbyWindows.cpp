// The lobby windows of NetworkManager: the join and host windows over "ClientMenu.json", and the notice of
// a session that ended on its own.
#include <imgui.h>

#include <cstring>
#include <string>

#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Editor/ImGuiLayer.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"
#include "Network/Client.h"
#include "Network/Host.h"
#include "Network/NetworkManager.h"

namespace {
constexpr ImGuiWindowFlags kLobbyFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                         ImGuiWindowFlags_NoCollapse;
const ImVec4 kGreen(0.18f, 0.63f, 0.0f, 1.0f);
const ImVec4 kRust(0.69f, 0.12f, 0.05f, 1.0f);

// The lobby's look, pushed around its window only so the editor keeps its own.
class LobbyStyle {
 public:
  // The pushes come before the window's Begin because Begin already uses the window background and
  // border size. The destructor pops by count, so the seven colours and two variables here must
  // match the 7 and 2 there; one more push without a higher count would leak into the editor's
  // look.
  LobbyStyle() {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.0f, 0.0f, 0.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_TextDisabled, ImVec4(0.63f, 0.63f, 0.63f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.94f, 0.94f, 0.94f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.78f, 0.78f, 0.78f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.86f, 0.95f, 0.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.86f, 0.95f, 0.0f, 1.0f));
  }
  ~LobbyStyle() {
    ImGui::PopStyleColor(7);
    ImGui::PopStyleVar(2);
  }
  // A copy would pop the same entries a second time when destroyed.
  LobbyStyle(const LobbyStyle&) = delete;
  LobbyStyle& operator=(const LobbyStyle&) = delete;
};

// Begins the lobby window of that size at the centre of the display.
void BeginCentred(float width, float height) {
  // The position is the window's top left corner, so half its size is taken off the display's
  // centre: 500 by 120 on a 1280 by 720 display starts at 390, 300.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x / 2.0f - width / 2.0f, display.y / 2.0f - height / 2.0f));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::Begin("WindowImGui", nullptr, kLobbyFlags);
}

bool PadPressed(PadButton button) {
  const InputManager& input = Level::Input();
  return input.IsPadPresent(0) && input.GetPadButton(0, button) == KeyState::Pressed;
}

bool ConfirmPressed() {
  return PadPressed(PadButton::Start) || PadPressed(PadButton::A) ||
         Level::Input().GetKey(Key::Enter) == KeyState::Pressed;
}

// V also goes back, except while an address is typed (it would leave on every typed or pasted V).
bool BackPressed(bool typing) {
  const InputManager& input = Level::Input();
  return PadPressed(PadButton::B) || input.GetKey(Key::Escape) == KeyState::Pressed ||
         (!typing && input.GetKey(Key::V) == KeyState::Pressed);
}
}  // namespace

// Attaching is tried again on the next call when it fails, and nothing is drawn until it works.
// The frame begun here is also ended here, so the Show methods may return early, even after ending
// the session. A local game that is not joining gets an interface frame without a window.
void NetworkManager::DrawLobbyWindow() {
  ImGuiLayer& layer = ImGuiLayer::GetInstance();
  if (!layer.IsAttached()) layer.Attach(Window::GetInstance().GetHandle());
  if (!layer.IsAttached()) return;
  layer.BeginFrame();
  if (m_joining)
    ShowJoinWindow();
  else if (!GameManager::GetInstance().m_localGame)
    ShowHostWindow();
  layer.EndFrame();
}

// The states are checked in the order connected, typing the address (the game is still local),
// connecting. Confirming the address only stores it and clears m_localGame, so the connecting
// branch takes over on the next frame. As the connected check comes first, the countdown stops
// once the client is connected.
void NetworkManager::ShowJoinWindow() {
  GameManager& match = GameManager::GetInstance();
  const LobbyStyle style;
  BeginCentred(264.0f, 60.0f);
  const auto* client = dynamic_cast<const Client*>(m_currentPeer.get());
  if (client && client->m_connected) {
    ImGui::SetWindowFontScale(1.2f);
    ImGui::TextUnformatted("    Connected successfully");
    ImGui::TextUnformatted("       Waiting for host");
  } else if (match.m_localGame) {
    ImGui::SetWindowFontScale(1.5f);
    ImGui::PushItemWidth(248.0f);
    // Focus is set only while no item is active, so the player can type without clicking and a
    // field being edited is left undisturbed.
    if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
    ImGui::InputTextWithHint("Enter ip", "Enter player ip here", m_ipInput.data(), m_ipInput.size(),
                             ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::PopItemWidth();
    if (ConfirmPressed()) {
      // strnlen stops at the array's end, so the read stays within its 128 characters even without
      // a terminator.
      m_ipText = std::string(m_ipInput.data(), strnlen(m_ipInput.data(), m_ipInput.size()));
      match.m_localGame = false;
    } else if (BackPressed(true)) {
      // End has to match Begin before this early return; the style is popped after it, as the
      // method leaves.
      ImGui::End();
      EndSession(kNetworkMenu);
      return;
    }
  } else {
    ImGui::SetWindowFontScale(1.2f);
    // CreateNetwork marks the network active, so the peer is made on the first connecting frame
    // and later frames only count.
    if (!m_networkActive) CreateNetwork(match.m_networkRole);
    ImGui::TextUnformatted("Connecting to:");
    ImGui::SameLine();
    ImGui::TextColored(kGreen, "%s", m_ipText.c_str());
    ImGui::TextUnformatted("Returning to menu in:");
    ImGui::SameLine();
    // Drawn before this frame's time is added: from a countdown of 0 the first frame shows 20, and
    // after 7.5 seconds it shows 12.5.
    ImGui::TextColored(kRust, "%f", static_cast<double>(kJoinGiveUpSeconds - m_joinCountdown));
    m_joinCountdown += FrameTimer::GetInstance().dt();
    if (m_joinCountdown >= kJoinGiveUpSeconds) {
      ImGui::End();
      EndSession(kNetworkMenu, "No host answered at " + m_ipText);
      return;
    }
  }
  ImGui::End();
}

void NetworkManager::ShowHostWindow() {
  GameManager& match = GameManager::GetInstance();
  const LobbyStyle style;
  BeginCentred(500.0f, 120.0f);
  ImGui::SetWindowFontScale(1.5f);
  if (m_ipText != "0.0.0.0") {
    ImGui::TextUnformatted("           My IP: ");
    ImGui::SameLine();
    ImGui::TextColored(kGreen, "%s", m_ipText.c_str());
  } else {
    ImGui::TextColored(ImVec4(1.0f, 0.0f, 0.0f, 1.0f), "\t  ERROR: Could not get your local IP");
    ImGui::TextColored(ImVec4(0.0f, 1.0f, 0.25f, 1.0f), "\t  Please run the game in admin mode");
  }
  // The cast gives null for no peer as well as for a peer that is no Host; the count is then 0 and
  // the start stays locked.
  const auto* host = dynamic_cast<const Host*>(m_currentPeer.get());
  const int clients = host ? host->ClientCount() : 0;
  ImGui::TextUnformatted("    Players Connected (MIN: 1, MAX: 3):");
  if (host) {
    ImGui::SameLine();
    ImGui::TextColored(kRust, "%d", clients);
  }
  ImGui::End();
  if (clients >= 1 && ConfirmPressed()) {
    m_hostStartRequest = true;
    m_goToShipChoice = true;
    // The host plays too: two connected clients make three players and three viewports.
    match.m_numPlayers = clients + 1;
    Window::GetInstance().SetupViewports(static_cast<unsigned int>(clients + 1));
    match.CreateCameras();
    GameStateManager::GetInstance().ChangeState(std::make_unique<Level>("PlayerTypeMenu.json"));
  } else if (BackPressed(false)) {
    LeaveAsHost();
  }
}

void NetworkManager::DrawNotice() {
  if (m_notice.empty()) return;
  ImGuiLayer& layer = ImGuiLayer::GetInstance();
  if (!layer.IsAttached()) layer.Attach(Window::GetInstance().GetHandle());
  if (!layer.IsAttached()) return;
  layer.BeginFrame();
  ShowNotice();
  layer.EndFrame();
}

void NetworkManager::ShowNotice() {
  if (m_notice.empty()) return;
  {
    const LobbyStyle style;
    const float width = 460.0f;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x / 2.0f - width / 2.0f, display.y * 0.15f));
    ImGui::SetNextWindowSize(ImVec2(width, 50.0f));
    ImGui::Begin("NoticeImGui", nullptr, kLobbyFlags);
    ImGui::SetWindowFontScale(1.5f);
    ImGui::TextColored(kRust, "%s", m_notice.c_str());
    ImGui::End();
  }
  // The time runs down only in frames that show the notice, so none of it is used up while nothing
  // draws it.
  m_noticeSeconds -= FrameTimer::GetInstance().dt();
  if (m_noticeSeconds <= 0.0f) m_notice.clear();
}

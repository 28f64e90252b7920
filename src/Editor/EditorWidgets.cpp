/*
 * Holds the dialogs, the button row and the small text and file helpers that the editor's windows
 * share. NameDialog and ConfirmDialog ask for their popup on every call and end in DialogButtons,
 * which closes it on either button. The caller must stop calling once the answer is not None, or
 * the popup opens again.
 */
#include "Editor/EditorWidgets.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <filesystem>

#include "Resources/ListFilesRecursive.h"

namespace {
const ImVec2 kDialogButtonSize(120.0f, 0.0f);
}  // namespace

DialogAnswer DialogButtons(const char* confirmLabel) {
  DialogAnswer answer = DialogAnswer::None;
  if (ImGui::Button(confirmLabel, kDialogButtonSize)) answer = DialogAnswer::Confirmed;
  // Acts on the item submitted last, so it has to stand between the two buttons.
  ImGui::SetItemDefaultFocus();
  ImGui::SameLine(0.0f, -1.0f);
  if (ImGui::Button("Cancel", kDialogButtonSize)) answer = DialogAnswer::Cancelled;
  // Closes the popup being drawn, so this function must be called between the popup's begin and
  // end.
  if (answer != DialogAnswer::None) ImGui::CloseCurrentPopup();
  return answer;
}

DialogAnswer NameDialog(const char* title, const char* fieldLabel, const char* hint, const char* confirmLabel,
                        char* buffer, int bufferSize) {
  ImGui::OpenPopup(title);
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return DialogAnswer::None;
  ImGui::InputTextEx(fieldLabel, hint, buffer, bufferSize, ImVec2(248.0f, 0.0f), ImGuiInputTextFlags_None);
  ImGui::Separator();
  const DialogAnswer answer = DialogButtons(confirmLabel);
  ImGui::EndPopup();
  return answer;
}

DialogAnswer ConfirmDialog(const char* title, const std::string& question, const char* warning,
                           const char* confirmLabel) {
  ImGui::OpenPopup(title);
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize))
    return DialogAnswer::None;
  if (!question.empty()) ImGui::TextUnformatted(question.c_str());
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.0f, 0.0f, 1.0f));
  ImGui::TextUnformatted(warning);
  // Popped before the buttons, which would otherwise have red labels.
  ImGui::PopStyleColor();
  const DialogAnswer answer = DialogButtons(confirmLabel);
  ImGui::EndPopup();
  return answer;
}

void CentreNextWindow() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The last argument is the pivot: the window's centre, not its corner, goes to the point, which
  // is (960, 540) on a 1920 by 1080 display. The condition leaves the user free to move the window
  // afterwards.
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
}

bool IsPlainFileName(const std::string& name) {
  // Both slashes are refused on every platform, so a name such as "a\b" fails everywhere.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string SixDecimals(double value) {
  char text[64];
  // 0.5 becomes "0.500000"; a text longer than 63 characters is cut to fit.
  std::snprintf(text, sizeof(text), "%.6f", value);
  return text;
}

std::vector<std::string> FilesUnder(const std::string& folder) {
  std::error_code error;
  // An empty name is no directory and returns here, so back() below has a character to read.
  if (!std::filesystem::is_directory(folder, error)) return {};
  // Each path is the folder and the file's path inside it, joined by one separator.
  return ListFilesRecursive(folder.back() == '/' ? folder : folder + "/");
}

#pragma once

#include <string>
#include <vector>

// What the user did in a dialog this frame.
enum class DialogAnswer { None, Confirmed, Cancelled };

// The editor's name dialog: a modal popup opened every frame while it is asked for, with a hinted text
// field on buffer (bufferSize bytes), a separator, the confirming button (which takes the keyboard focus)
// and "Cancel" (which closes the popup). Not drawn while the popup is not open.
DialogAnswer NameDialog(const char* title, const char* fieldLabel, const char* hint, const char* confirmLabel,
                        char* buffer, int bufferSize);
// The editor's confirmation dialog: a modal popup with question (left out when empty), a red warning and the
// buttons confirmLabel (keyboard focus) and "Cancel".
DialogAnswer ConfirmDialog(const char* title, const std::string& question, const char* warning,
                           const char* confirmLabel);
// The two buttons every dialog ends with: confirmLabel (which takes the keyboard focus) and "Cancel"; either
// closes the current popup at once, so a modal never lingers.
DialogAnswer DialogButtons(const char* confirmLabel);
// Places the next window at the centre of the display when it appears.
void CentreNextWindow();
// A file name that stays in its folder: not empty, no path separator, not "." or "..".
bool IsPlainFileName(const std::string& name);
// A number in fixed notation with six decimals, as the editor's texts show them.
std::string SixDecimals(double value);
// Every file under folder and its sub-folders, in walk order, spelt folder + "/" + its path inside it; a
// folder that is not there gives none, quietly, as the editor asks for its listings every frame.
std::vector<std::string> FilesUnder(const std::string& folder);

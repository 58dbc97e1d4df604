// Status texts of the kernel for the three panes of the main window's status
// bar (0 messages, 1 progress data, 2 requested output), and the model text.
// Any thread may post: the host the GUI installs copies the text and queues
// it to the GUI thread. Without a host the texts are dropped.
#pragma once

#include <string>

using UmxStatusPaneHook = void (*)(int pane, const char *text);
void SetStatusPaneHook(UmxStatusPaneHook hook);

void PutStatusMessage(const char *text);
void PutStatusData(const char *text);
void ShowStatusMessage(const char *text);
void ShowStatusData(const char *text);
void PutStatusOutput(int topology, int field, int synchronization);
void ShowModelStatus();

std::string GetModelText();

// While one lives, the calling thread's texts go nowhere: what a side reader
// of a task says is not the window's state.
class CStatusTextsMuted
{
public:
    CStatusTextsMuted();
    ~CStatusTextsMuted();
    CStatusTextsMuted(const CStatusTextsMuted &) = delete;
    CStatusTextsMuted &operator=(const CStatusTextsMuted &) = delete;
};

/*
 * Passes status texts with a pane number to one installed hook; PostToPane drops them when there
 * is no hook or the calling thread is muted. The Put functions hand on the caller's pointer, while
 * the Show functions send a copy with null turned into an empty text.
 */
#include "umxstatustext.h"

#include "umxliberror.h"

#include <atomic>

namespace {

std::atomic<UmxStatusPaneHook> g_statusHook{nullptr};
// A count, so mutes nest: when an inner one ends, 2 becomes 1 and the thread stays silent. Each
// object must end on the thread that made it.
thread_local int t_muted = 0;

void PostToPane(int pane, const char *text)
{
    const UmxStatusPaneHook hook = g_statusHook.load();
    if (hook && !t_muted)
        hook(pane, text);
}

}  // namespace

void SetStatusPaneHook(UmxStatusPaneHook hook) { g_statusHook = hook; }

CStatusTextsMuted::CStatusTextsMuted() { ++t_muted; }
CStatusTextsMuted::~CStatusTextsMuted() { --t_muted; }

void PutStatusMessage(const char *text) { PostToPane(0, text); }
void PutStatusData(const char *text) { PostToPane(1, text); }

void ShowStatusMessage(const char *text)
{
    const std::string copy = FormatText("%s", text ? text : "");
    PostToPane(0, copy.c_str());
}

void ShowStatusData(const char *text)
{
    const std::string copy = FormatText("%s", text ? text : "");
    PostToPane(1, copy.c_str());
}

void PutStatusOutput(int topology, int field, int synchronization)
{
    std::string text = "Output: Signal";
    // The other parts appear only together with field: (1, 0, 1) gives just "Output: Signal".
    if (field) {
        if (topology)
            text += " + Topology";
        text += " + Field";
        if (synchronization)
            text += " + Sinchronization";
    }
    PostToPane(2, text.c_str());
}

void ShowModelStatus() { PostToPane(1, "Model: Double"); }

std::string GetModelText() { return FormatText("Double %s", "Professional"); }

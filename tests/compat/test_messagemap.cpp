/*
 * Checks how commands, messages and update requests reach a window's handlers, and how a window
 * passes its own requests to a host widget. Windows fill a map from id to handler; DispatchCommand
 * and SendMessage look the id up and run what they find. A recording host logs the forwarded
 * requests, and a window without a host gives neutral results. Bare handles go to one hook shared
 * by the process, which the hook test puts back to null.
 */
#include "ccmdui.h"
#include "cframewnd.h"
#include "cmdiframewnd.h"
#include "cview.h"
#include "cwinapp.h"
#include "cwnd.h"
#include "mfcmessagemap.h"
#include "mfcqthost.h"
#include "sendmessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : UINT {
    ID_RUN = 100,
    ID_STOP = 101,
    ID_STEP = 102,
    WM_USER_PING = 0x401,
};

// A base window with a few handlers, and a derived one that adds its own,
// replaces one of the base's and keeps the rest.
class BaseWindow : public CWnd
{
public:
    // The handlers capture this, so a map must not be used after its window is gone.
    void UmxBuildMessageMap(MfcMessageMap &map) override
    {
        map.commands[ID_RUN] = [this] { calls.push_back("base run"); };
        map.commands[ID_STOP] = [this] { calls.push_back("base stop"); };
        map.updateHandlers[ID_RUN] = [this](CCmdUI *ui) { ui->Enable(!running); };
        // The sum makes the return value depend on both parameters: 3 and 4 must come back as 7.
        map.messages[WM_USER_PING] = [this](WPARAM w, LPARAM l) {
            calls.push_back("ping " + std::to_string(w) + " " + std::to_string(l));
            return static_cast<LRESULT>(w + l);
        };
    }
    void OnDestroy() override { ++destroyed; }

    std::vector<std::string> calls;
    bool running = false;
    int destroyed = 0;
};

class DerivedWindow : public BaseWindow
{
public:
    void UmxBuildMessageMap(MfcMessageMap &map) override
    {
        // The base fills the map first and the derived entries then replace or add to it. In the
        // reverse order "base stop" would overwrite "derived stop".
        BaseWindow::UmxBuildMessageMap(map);
        map.commands[ID_STOP] = [this] { calls.push_back("derived stop"); };
        map.commands[ID_STEP] = [this] { calls.push_back("derived step"); };
        map.updateHandlers[ID_STEP] = [this](CCmdUI *ui) { ui->SetCheck(stepping ? 1 : 0); };
    }
    bool stepping = true;
};

TEST(MessageMap, CommandsReachTheMostDerivedHandler)
{
    struct Case
    {
        UINT id;
        bool handled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {ID_RUN, true, {"base run"}},
        {ID_STOP, true, {"derived stop"}},
        {ID_STEP, true, {"derived step"}},
        {999, false, {}},
    };
    // A new window for each case keeps its call log free of earlier commands.
    for (const Case &c : cases) {
        DerivedWindow window;
        EXPECT_EQ(DispatchCommand(&window, c.id), c.handled) << c.id;
        EXPECT_EQ(window.calls, c.calls) << c.id;
    }
    EXPECT_FALSE(DispatchCommand(nullptr, ID_RUN));
}

TEST(MessageMap, SendMessageRunsTheMappedHandlerAndAnswersZeroOtherwise)
{
    DerivedWindow window;
    EXPECT_EQ(window.SendMessage(WM_USER_PING, 3, 4), 7);
    EXPECT_EQ(window.calls, std::vector<std::string>{"ping 3 4"});
    // This window has no entry for WM_CLOSE, so the answer is 0 and no handler runs.
    EXPECT_EQ(window.SendMessage(WM_CLOSE, 1, 1), 0);
    CWnd plain;
    EXPECT_EQ(plain.SendMessage(WM_USER_PING, 3, 4), 0);
}

TEST(MessageMap, UpdateHandlersReportEnabledAndCheckedStates)
{
    DerivedWindow window;
    // With running true the run handler calls Enable(false), so the request counts as set while
    // the state is disabled. Without that flag, a disabled state could not be told from an
    // untouched default.
    window.running = true;
    MfcMessageMap map;
    window.UmxBuildMessageMap(map);

    CCmdUI run(ID_RUN, nullptr);
    map.updateHandlers.at(ID_RUN)(&run);
    EXPECT_TRUE(run.m_bEnableSet);
    EXPECT_FALSE(run.m_bEnabled);
    EXPECT_FALSE(run.m_bCheckSet);

    CCmdUI step(ID_STEP, nullptr);
    map.updateHandlers.at(ID_STEP)(&step);
    EXPECT_FALSE(step.m_bEnableSet);
    EXPECT_TRUE(step.m_bEnabled) << "a handler that does not enable leaves the default";
    EXPECT_TRUE(step.m_bCheckSet);
    EXPECT_EQ(step.m_nCheck, 1);
}

// Records what a window forwards to its widget.
class RecordingHost : public MfcQtHost
{
public:
    void invalidate(const RECT *rect, BOOL erase) override
    {
        // The right edge stands for the whole rectangle, and "all" for a null one.
        log.push_back(std::string("invalidate ") + (rect ? std::to_string(rect->right) : "all") + " " +
                      std::to_string(erase));
    }
    void updateNow() override { log.push_back("updateNow"); }
    void clientRect(RECT *rect) override { *rect = RECT{0, 0, 640, 480}; }
    void setCapture() override { log.push_back("setCapture"); }
    void releaseCapture() override { log.push_back("releaseCapture"); }
    UINT setTimer(UINT id, UINT periodMs) override
    {
        log.push_back("setTimer " + std::to_string(id) + " " + std::to_string(periodMs));
        return id;
    }
    BOOL killTimer(UINT) override { return TRUE; }
    int messageBox(const char *text, const char *caption, UINT type) override
    {
        log.push_back(std::string("messageBox ") + text + " " + (caption ? caption : "-") + " " +
                      std::to_string(type));
        return IDYES;
    }
    void setScrollSizes(const SIZE *, const SIZE *, const SIZE *) override {}
    POINT scrollPosition() override { return POINT{0, 0}; }
    void scrollTo(const POINT *) override {}
    void setStatusText(int, const char *) override {}
    int logicalDpiX() override { return 96; }
    int logicalDpiY() override { return 96; }

    std::vector<std::string> log;
};

TEST(Window, WithoutHostEveryRequestFallsBackToNeutralResults)
{
    CWnd window;
    // Starts with nonzero edges, so the check shows that the call wrote zeros. The OR of the four
    // is 0 only when each is 0.
    RECT rect{1, 2, 3, 4};
    window.GetClientRect(&rect);
    EXPECT_EQ(rect.left | rect.top | rect.right | rect.bottom, 0);
    window.GetClientRect(nullptr);
    EXPECT_EQ(window.SetTimer(5, 100), 0u);
    EXPECT_EQ(window.MessageBox("text", "caption", 4), 0);
    EXPECT_EQ(window.GetSafeHwnd(), nullptr);
    EXPECT_EQ(window.GetDC(), nullptr);
    // These requests return nothing to compare; the test is that they come back without a host.
    window.Invalidate();
    window.InvalidateRect(&rect, FALSE);
    window.UpdateWindow();
    window.SetCapture();
    window.ReleaseCapture();
}

TEST(Window, RequestsReachTheAttachedHostAndStopWhenItDetaches)
{
    RecordingHost host;
    CView *view = nullptr;
    struct PlainView : CView
    {
        void OnDraw(CDC *) override {}
    } plainView;
    view = &plainView;
    // The window holds a plain pointer to the host, which is declared first and so outlives the
    // view.
    view->m_pHost = &host;

    const RECT part{0, 0, 50, 60};
    view->Invalidate(FALSE);
    view->InvalidateRect(&part, TRUE);
    view->UpdateWindow();
    view->SetCapture();
    view->ReleaseCapture();
    EXPECT_EQ(view->SetTimer(7, 250, nullptr), 7u);
    // The type 0x24 appears in the log as decimal 36, and the null caption as "-".
    EXPECT_EQ(view->MessageBox("Stop?", nullptr, 0x24), IDYES);
    RECT client{};
    view->GetClientRect(&client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_EQ(view->GetSafeHwnd(), static_cast<HWND>(&host));

    const std::vector<std::string> expected = {
        "invalidate all 0", "invalidate 50 1", "updateNow", "setCapture", "releaseCapture", "setTimer 7 250",
        "messageBox Stop? - 36",
    };
    EXPECT_EQ(host.log, expected);

    // After detaching, the log must keep its length, which shows that UpdateWindow no longer
    // reaches the host.
    view->m_pHost = nullptr;
    view->UpdateWindow();
    EXPECT_EQ(host.log.size(), expected.size());
}

TEST(Window, DestroyWindowCallsTheOverriddenOnDestroyOnce)
{
    DerivedWindow window;
    EXPECT_EQ(window.DestroyWindow(), TRUE);
    EXPECT_EQ(window.destroyed, 1);
    CWnd plain;
    EXPECT_EQ(plain.DestroyWindow(), TRUE);
}

TEST(Window, FrameHooksHaveNoBehaviourOfTheirOwn)
{
    CMDIFrameWnd frame;
    CREATESTRUCT cs{};
    EXPECT_EQ(frame.PreCreateWindow(cs), TRUE);
    EXPECT_EQ(frame.OnCreate(&cs), 0);
}

struct HookCall
{
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by the hook below and read by the test, since a plain function has no other place to keep
// its arguments.
HookCall lastHookCall;

LRESULT closeOnlyHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    lastHookCall = {hWnd, message, wParam, lParam};
    return message == WM_CLOSE ? 1 : 0;
}

TEST(SendMessageHook, BareHandlesReachTheInstalledHookWithAllFourValues)
{
    // Only its address is used, as a handle that belongs to no window object.
    int dummy;
    HWND handle = &dummy;
    SetSendMessageHook(nullptr);
    EXPECT_EQ(SendMessage(handle, WM_CLOSE, 0, 0), 0) << "no hook answers 0";

    SetSendMessageHook(closeOnlyHook);
    // The negative last value shows that lParam keeps its sign on the way to the hook.
    EXPECT_EQ(SendMessage(handle, WM_CLOSE, 5, -6), 1);
    EXPECT_EQ(lastHookCall.hWnd, handle);
    EXPECT_EQ(lastHookCall.message, WM_CLOSE);
    EXPECT_EQ(lastHookCall.wParam, 5ul);
    EXPECT_EQ(lastHookCall.lParam, -6l);
    EXPECT_EQ(SendMessage(handle, 0x0F, 0, 0), 0);
    // The hook outlives the test if it is not removed, and later calls with bare handles would
    // still reach it.
    SetSendMessageHook(nullptr);

    // IsWindow answers TRUE here for the address of an int, so a TRUE does not prove that a handle
    // belongs to a window.
    EXPECT_EQ(IsWindow(handle), TRUE);
    EXPECT_EQ(IsWindow(nullptr), FALSE);
}

TEST(Application, OneProcessWideObjectWithAnEmptyMainWindowAtStart)
{
    CWinApp *app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app, AfxGetApp());
    EXPECT_EQ(app->InitInstance(), TRUE);
    // The application object is shared by the whole process, so this holds only while no earlier
    // test has set a main window.
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

}  // namespace

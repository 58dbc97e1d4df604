// The identity of a kernel build: the only thing of the application shell
// that differs between the two kernel programs.
#pragma once

struct AppInfo
{
    const char *programName;
    const char *windowTitle;
    const char *fileFilter;
    const char *aboutMenuText;
    const char *versionText;
    const char *noticeText;
};

// Defined once per program.
const AppInfo &appInfo();

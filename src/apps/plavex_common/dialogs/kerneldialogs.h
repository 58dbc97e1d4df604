// The kernel's dialog layouts and control names, registered with the
// compatibility layer when the main window is built.
#pragma once

#include <cstddef>

class QWidget;

// The icon resources on every call; layouts and names once per process.
void RegisterKernelDialogs();
// Rows of the control-name table.
std::size_t KernelControlNameCount();

void SetupLayout_IDD_ABOUTBOX(QWidget *dialog);
void SetupLayout_IDD_UMX_STATISTICS(QWidget *dialog);
void SetupLayout_IDD_UMX_QZH_TOPBLOCK(QWidget *dialog);
void SetupLayout_IDD_UMX_CONFIG_OUTFFORMAT(QWidget *dialog);
void SetupLayout_IDD_UMX_SOUND_MELODY1(QWidget *dialog);
void SetupLayout_IDD_UMX_CALCTIME(QWidget *dialog);

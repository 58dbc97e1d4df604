/*
 * Copies the folder, base name and companion files out and back together.
 */
#include "mainwindow.h"

MainWindow::TaskFiles MainWindow::taskFiles() const
{
    return {taskFolder, taskBaseName, companions};
}

void MainWindow::setTaskFiles(const TaskFiles &files)
{
    taskFolder = files.folder;
    taskBaseName = files.baseName;
    companions = files.companions;
}

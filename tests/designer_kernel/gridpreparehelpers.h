// Loading a written task step by step into the computation object of the
// mode this test is built for, each step's grid prepared as a run prepares
// it, without the time loop.
#pragma once

#include "gridtesthelpers.h"
#include "umxkernelmode.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace gridprepare {

using gridtest::RectNodeProbe;
using gridtest::StatusRecorder;

struct StepOutcome
{
    double frequency = 0;   // Hz, as the kernel read the step
    std::string error;      // empty when the step got its grid
    int nX = 0;
    int nY = 0;
    long long nodes = 0;
    int blocks = 0;
    // Blocks whose wave comes from a .sig file: block number, samples read.
    std::vector<std::pair<int, int>> fileSignals;
};

struct Prepared
{
    int steps = 0;
    std::string taskError;
    std::vector<StepOutcome> outcomes;

    // One line per step without a grid; empty when all have one.
    std::string failures() const
    {
        std::string text = taskError.empty() ? std::string() : "task: " + taskError + "\n";
        for (size_t i = 0; i < outcomes.size(); ++i) {
            if (!outcomes[i].error.empty())
                text += "step " + std::to_string(i + 1) + ": " + outcomes[i].error + "\n";
        }
        return text;
    }
};

// Loads each step of the task into one computation object and prepares its
// grid as the start of a run does.
inline Prepared prepareEveryStep(const QString &taskPath)
{
    Prepared out;
    const std::string path = QFile::encodeName(taskPath).toStdString();
    StatusRecorder status;
    RectNodeProbe node;
    out.steps = node.LoadTask(path.c_str());
    if (out.steps <= 0) {
        out.taskError = node.GetError();
        return out;
    }
    for (int step = 1; step <= out.steps; ++step) {
        StepOutcome outcome;
        node.LoadStep(path.c_str(), step);
        if (!node.IsError()) {
            outcome.frequency = node.GetStepParam().GetFreq();
            node.StartRun();
            node.InitStep();
        }
        outcome.nX = node.GetnX();
        outcome.nY = node.GetnY();
        outcome.nodes = node.GetNumNode();
        outcome.blocks = node.GetBlockCount();
        for (int block = 0; block < node.GetBlockCount(); ++block) {
            const CUmxQZHNodeDiel *diel = node.GetNodeDiel(block);
            if (diel && diel->IsSignalFromFile())
                outcome.fileSignals.emplace_back(diel->GetBlockNumber(), diel->GetSignalPointCount());
        }
        if (node.IsError()) {
            outcome.error = node.GetError();
        } else if (node.GetNumNode() <= 0 || node.GetnX() <= 1 || node.GetnY() <= 1
                   || node.GetBlockCount() <= 0) {
            outcome.error = "no grid (" + std::to_string(node.GetnX()) + " x " + std::to_string(node.GetnY())
                          + ", " + std::to_string(node.GetBlockCount()) + " blocks)";
        }
        out.outcomes.push_back(outcome);
        node.Stop();
    }
    node.ReleaseStep();
    return out;
}

inline QByteArray fileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every value of every node of a prepared grid.
inline std::vector<double> nodeValues(const CUmxQZHRectNode &node)
{
    const double *start = node.GetCoefficientArray();
    if (!start)
        return {};
    return std::vector<double>(start, start + umxmode::kValuesPerNode * node.GetNumNode());
}

inline std::string testName(const std::string &text)
{
    std::string name = text;
    for (char &ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

} // namespace gridprepare

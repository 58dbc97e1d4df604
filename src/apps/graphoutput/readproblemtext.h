// How the graph view tells the user which data file cannot be read: the
// texts in the interface language and the message on opening.
#pragma once

#include "fileproblem.h"

#include <string>
#include <vector>

// "<file>, line <n>: <what>" ("<file>: <what>" without a line; the document's
// own failure alone), translated; local 8-bit.
std::string ReadProblemText(const FileProblem &problem);

// The same after a reload that failed: the file could be read before.
std::string LostFileText(const FileProblem &problem);

// A warning box with one line per problem (also on standard error, as every
// message of these programs).
void ShowReadProblems(const std::vector<FileProblem> &problems);

// The field rule of the task language, shared by the section readers.
#pragma once

#include <cstddef>
#include <string>

// Length of the field at the start of `text`: the text up to the first ';'
// outside (), [] and {} among its first 30,000 characters. False when there
// is no such ';'.
bool FindTaskField(const char *text, size_t &length);

// Drops spaces, tabs and line feeds.
std::string RemoveFieldBlanks(const std::string &field);

// A double truncated toward zero into an int; out of range saturates and a
// value that is not a number gives 0.
int TruncateToInt(double value);

// What the machine and the process limits leave for the kernel's arrays.
#pragma once

#include <string>

// MemTotal and MemAvailable of /proc/meminfo in bytes; false when the file
// or MemTotal cannot be read (available is then 0).
bool ReadMachineMemory(unsigned long long &totalBytes, unsigned long long &availableBytes);

// The most a process maps on 64-bit Linux: mmap hands out addresses below
// 2^47 unless asked for more, so no machine gives a kernel more than this.
constexpr double kAddressSpaceBytes = 140737488355328.0;

// Bytes a new allocation can take: MemAvailable, or less when the address
// space limit (RLIMIT_AS) or the 64-bit address space leaves less room
// above what the process maps now. -1 when nothing is known.
long long AvailableMemoryBytes();

// "1.5 GB", "300 MB", "12 KB", "100 bytes".
std::string MemorySizeText(double bytes);

// Empty when need bytes fit into what AvailableMemoryBytes gives, else the
// refusal "Not enough memory: <what> <need>, <available> available", what
// being "the grid needs" and the like.
std::string MemoryRefusal(const char *what, double need);
// The refusal up to the need: what every machine says of it.
std::string MemoryNeedText(const char *what, double need);
// The same against a figure of available bytes the caller read (below 0:
// unknown, which refuses nothing).
std::string MemoryRefusalText(const char *what, double need, long long available);

// Room for `more` bytes at the end of a text built whole in memory (a field
// frame, a topology): it grows as a string does, to twice its capacity or
// more, and, unless the step weighed it already, only where the memory
// available takes the new capacity beside the old. False with the refusal
// of `what` otherwise.
bool ReserveText(std::string &text, size_t more, const char *what, bool weighed, std::string &refusal);

// What the machine and the process limits leave for the kernel's arrays.
#pragma once

#include <string>

// MemTotal and MemAvailable of /proc/meminfo in bytes; false when the file
// or MemTotal cannot be read (available is then 0).
bool ReadMachineMemory(unsigned long long &totalBytes, unsigned long long &availableBytes);

// Bytes a new allocation can take: MemAvailable, or less when the address
// space limit (RLIMIT_AS) leaves less room above what the process maps now.
// -1 when neither is known.
long long AvailableMemoryBytes();

// "1.5 GB", "300 MB", "12 KB", "100 bytes".
std::string MemorySizeText(double bytes);

// Empty when need bytes fit into what AvailableMemoryBytes gives, else the
// refusal "Not enough memory: <what> <need>, <available> available", what
// being "the grid needs" and the like.
std::string MemoryRefusal(const char *what, double need);
// The same against a figure of available bytes the caller read (below 0:
// unknown, which refuses nothing).
std::string MemoryRefusalText(const char *what, double need, long long available);

#pragma once

// Fixed contents of the about box, shared by the panel and the HTML text.

#include <QString>

namespace umxabout {

struct ProgramEntry {
    const char* id;
    const char* name;
    const char* ru;
    const char* en;
};

struct ProfileLinkEntry {
    const char* key; // icon ":/umxicons/links/<key>.svg"
    const char* label;
    const char* url;
};

extern const ProgramEntry kPrograms[7];
extern const ProfileLinkEntry kProfileLinks[4];

extern const char* const kSuiteName;
extern const char* const kSuiteVersion;
extern const char* const kYear;
extern const char* const kPlatform;
extern const char* const kArch;
extern const char* const kAuthor;
extern const char* const kMakerHost;

QString websiteUrl();
QString onlineManualUrl();
const ProgramEntry* findProgram(const QString& id);

// Lower case, trimmed, without trailing full stops: for comparing a caller's
// line with the table's description.
QString normalizedLine(const QString& line);

// The manual search below a given program folder.
QString locateUserManualIn(const QString& appDir);

} // namespace umxabout

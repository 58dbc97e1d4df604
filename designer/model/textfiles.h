#pragma once

#include <QString>

// The bytes of a file the user names, as ReadRegularFile reads them: a FIFO,
// device or folder is refused at once ("<path>: not a regular file" in
// `reason`), else `reason` is the system's text.
bool readUserFile(const QString &path, QByteArray *bytes, QString *reason = nullptr);
// "<path>: not a regular file" in the designer's language.
QString notRegularFileText(const QString &path);

// Reads a text file in any of the encodings decodeText knows, with every
// line end turned into "\n". False when the file could not be opened; the
// text is then left alone.
bool readTextFile(const QString &path, QString *text = nullptr, QString *error = nullptr,
                  bool *wasUtf8 = nullptr);

// The bytes writeCp1251File writes for the text: CP1251, CR LF line ends.
QByteArray cp1251FileBytes(const QString &text, bool *lossy = nullptr);

// Writes the text as CP1251 with CR LF line ends through a save-then-commit
// file: on failure the old file stays as it was, and `error` begins with the
// path. *lossy is reported even when the write succeeds.
bool writeCp1251File(const QString &path, const QString &text, QString *error = nullptr,
                     bool *lossy = nullptr);

// The same, but with the line ends left as they are in the text (shell
// scripts keep LF).
bool writeCp1251FileKeepingLineEnds(const QString &path, const QString &text,
                                    QString *error = nullptr, bool *lossy = nullptr);

// The bytes as they are, through the same save-then-commit file. A target
// without write permission is left alone and reported as not opened.
bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

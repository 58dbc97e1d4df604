// The document's starts of the task editor and the result viewers.
#include "plavo_hdoc.h"

#include "filenocase.h"
#include "processstart.h"

#include <cstdio>

namespace {

const size_t kMaxPart = 9999;

// A null text becomes an empty string, and anything longer than 9999 bytes is cut there, so
// callers may pass a missing name.
std::string Cut(const char *text)
{
    std::string part = text ? text : "";
    if (part.size() > kMaxPart)
        part.resize(kMaxPart);
    return part;
}

// A relative name that starts with '-' would reach the program as an option.
std::string AsFileArgument(std::string file)
{
    // "-a.tpl" becomes "./-a.tpl", the same file in the working folder; an empty name stays empty.
    if (!file.empty() && file[0] == '-')
        file.insert(0, "./");
    return file;
}

} // namespace

int CPlavo_HDoc::LaunchProgram(const std::vector<std::string> &arguments)
{
    const std::string path = Cut(m_strPathName.c_str());
    const size_t separator = path.find_last_of("/\\");
    // The program starts in the document's folder: "/home/u/a.tpl" gives "/home/u". A path without
    // a separator gives an empty folder, which is passed on as null.
    const std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator);
    PROCESS_INFORMATION info{};
    return CreateProcessWithArguments(arguments, folder.empty() ? nullptr : folder.c_str(), &info) ? 1 : 0;
}

int CPlavo_HDoc::LaunchWithDocument(const char *program)
{
    return LaunchWithFile(program, m_strPathName.c_str());
}

int CPlavo_HDoc::LaunchWithFile(const char *program, const char *file)
{
    // A null or empty file name falls back to the document title.
    const std::string name = (file && *file) ? Cut(file) : Cut(m_strTitle.c_str());
    return LaunchProgram({Cut(program), AsFileArgument(name)});
}

int CPlavo_HDoc::ViewResultFile(const char *program, const char *file)
{
    // Opening for reading comes first because "w" would empty an existing result. A result that is
    // not there yet is created empty, so the viewer has a file to open; the viewer is started even
    // if that fails.
    if (FILE *existing = OpenFileNoCase(file, "r")) {
        std::fclose(existing);
    } else if (FILE *created = OpenFileNoCase(file, "w")) {
        std::fclose(created);
    }
    return LaunchWithFile(program, file);
}

int CPlavo_HDoc::ViewSignals()
{
    return ViewResultFile(GetSignalViewerName(), GetIndanOutput()->GetSignalName());
}

int CPlavo_HDoc::ViewField()
{
    return ViewResultFile(GetFieldViewerName(), GetIndanOutput()->GetFieldName(CUmxQZH_IndanOutput::FIELD_EX));
}

int CPlavo_HDoc::ViewSMatrix()
{
    return ViewResultFile(GetSMatrixViewerName(), GetIndanOutput()->GetSMatrixName());
}

int CPlavo_HDoc::ViewDirectionalPattern()
{
    return ViewResultFile(GetPatternViewerName(), GetIndanOutput()->GetFieldIntegrated().GetDatFileName());
}

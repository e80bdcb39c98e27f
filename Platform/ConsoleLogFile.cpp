// The console's optional hourly log file under "Log/YYYYMMDD/".
#include "Platform/ConsoleLogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Common/FilePath.h"
#include "Common/StringUtil.h"
#include "Platform/DiskFile.h"

namespace
{
constexpr std::size_t kLineSize = 1024;
}

ConsoleLogFile::~ConsoleLogFile()
{
    Close();
}

void ConsoleLogFile::Open()
{
    CLocalTime now{};
    GetLocalTimeInfo(now);
    char folder[64];
    FormatString(folder, sizeof folder, "Log/%04d%02d%02d/", now.year + 1900, now.month + 1, now.monthday);
    bool madeFolder = false;
    if (m_firstUse || now.year != m_last.year || now.month != m_last.month || now.monthday != m_last.monthday)
    {
        CreateDirectoryPath(folder);
        madeFolder = true;
    }
    if (m_firstUse || now.hour != m_last.hour || madeFolder)
    {
        Close();
        char name[96];
        FormatString(name, sizeof name, "%sClient_%02d.txt", folder, now.hour);
        m_handle = ::open(ResolveFilePathForWrite(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    m_last = now;
    m_firstUse = false;
}

void ConsoleLogFile::WriteLine(const char* text)
{
    if (!text || !*text || std::strlen(text) > kMaxTextLength)
        return;
    Open();
    if (m_handle < 0)
        return;
    // The text is cut so that every line keeps its line end and the next one starts on its own.
    char line[kLineSize];
    const int length =
        FormatString(line, sizeof line - 2, "//---%02d:%02d:%02d--- %s", m_last.hour, m_last.min, m_last.sec, text);
    std::size_t size = length < static_cast<int>(sizeof line - 2) ? static_cast<std::size_t>(length) : sizeof line - 3;
    line[size++] = '\r';
    line[size++] = '\n';
    if (::write(m_handle, line, size) < 0)
    {
        // Output never fails from the caller's point of view.
    }
}

void ConsoleLogFile::Close()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

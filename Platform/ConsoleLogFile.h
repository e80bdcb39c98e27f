// The console's optional hourly log file under "Log/YYYYMMDD/".
#pragma once

#include "Common/Types.h"
#include "Platform/Clock.h"

class ConsoleLogFile
{
  public:
    // Longest text a line may carry; longer texts, and empty ones, are not written.
    static constexpr RHXu32 kMaxTextLength = 1023;

    ConsoleLogFile() = default;
    ~ConsoleLogFile();
    ConsoleLogFile(const ConsoleLogFile&) = delete;
    ConsoleLogFile& operator=(const ConsoleLogFile&) = delete;

    // Makes the day's folder when the day changed (or on first use) and starts the hour's file
    // anew when the hour changed, the folder was just made, or on first use.
    void Open();
    // Writes "//---hh:mm:ss--- text\r\n" to the current file; failures are ignored.
    void WriteLine(const char* text);
    void Close();

  private:
    int m_handle = -1;
    CLocalTime m_last{};
    bool m_firstUse = true;
};

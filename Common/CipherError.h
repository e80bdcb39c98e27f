// The error that the cipher components raise: a fixed text naming what was wrong.
#pragma once

#include <exception>

// Thrown by the cipher components on a bad argument or an unkeyed use. The text is one of a few
// fixed literals ("Incorrect key length", "Object not Initialized", ...), never built at run time.
// CCipherSuite catches it and reports false.
class CCipherError : public std::exception
{
  public:
    explicit CCipherError(const char* text) noexcept : m_text(text) {}
    const char* what() const noexcept override { return m_text; }

  private:
    const char* m_text;
};

// A GL function table whose entries do nothing and whose queries answer as the real context
// answered them, so that the client runs its own code of a frame without a driver under it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"

// Bound at run time in place of the active table (Bind, then Unbind puts the real one back), with
// the real context current. Every entry that is null in the real table stays null, so the probe's
// choices and the client's paths stay as they were; every other entry does nothing, except:
//  - the state queries the client makes in a frame (glGetIntegerv, glGetFloatv, glGetDoublev,
//    glGetBooleanv, glIsEnabled, glGetTexEnviv/fv) give back what the real context answered in a
//    frame recorded beforehand (StartRecording, one frame, StopRecording): the n-th query of a
//    name in a frame gets the n-th recorded answer (the last one once they run out), counted
//    again from the first at StartFrame;
//  - glGetString answers the real strings, glGetError "no error", the glGen and create calls give
//    fresh names, the glIs calls "yes", and the context entries the current window and context;
//  - GLU's pure arithmetic (gluProject, gluUnProject, the texts) stays real: it is the client's
//    own work and touches no context; the GLU calls that would reach the driver do nothing;
//  - the entry-point lookup hands out do-nothing entries too, and the shader programs are made
//    again on the bound table (and on the real one at Unbind), so their GLSL calls do nothing.
// One table is bound or recording at a time; main thread only.
class NullGLTable
{
  public:
    NullGLTable() = default;
    NullGLTable(const NullGLTable&) = delete;
    NullGLTable& operator=(const NullGLTable&) = delete;
    ~NullGLTable();

    // With the real table active: the queries until StopRecording reach the driver and their
    // answers are kept, in order; the draws are counted.
    void StartRecording();
    void StopRecording();

    void Bind();
    void Unbind();
    bool IsBound() const { return m_bound; }

    // A new frame: the replayed answers start again from the first recorded ones.
    void StartFrame();

    // Draw calls (glBegin, glDrawArrays, glDrawElements, glCallList(s)) made through the table
    // while recording, and while bound.
    std::size_t RecordedDraws() const { return m_recordedDraws; }
    std::size_t BoundDraws() const { return m_boundDraws; }
    // Queries since Bind that found no recorded answer (and were answered with zeros).
    std::size_t UnansweredQueries() const { return m_unanswered; }

  private:
    // The entries the table is made of (NullGLTable.cpp).
    friend struct NullGLEntries;

    enum Query : unsigned char
    {
        Integer,
        Float,
        Double,
        Boolean,
        Enabled,
        TexEnvInteger,
        TexEnvFloat,
    };
    void Record(Query query, GLenum target, GLenum name, const void* values, std::size_t bytes);
    void Replay(Query query, GLenum target, GLenum name, void* values, std::size_t bytes);
    GLuint NewName(GLsizei count);
    const GLubyte* String(GLenum name) const;
    void* EntryPoint(const char* name) const;
    void CountDraw() { ++(m_bound ? m_boundDraws : m_recordedDraws); }

    // The largest answer: a 4x4 matrix of doubles.
    static constexpr std::size_t kMaxAnswerBytes = 16 * sizeof(GLdouble);
    struct Answer
    {
        unsigned char bytes[kMaxAnswerBytes];
    };
    struct Series
    {
        Query query;
        GLenum target;
        GLenum name;
        std::size_t bytes;
        std::vector<Answer> answers;
        std::size_t next = 0;
    };
    Series* Find(Query query, GLenum target, GLenum name);

    // The active table as it was at StartRecording or Bind, with what the context entries answer.
    GLFunctionTable m_real{};
    Platform::GLContextHandle m_context = nullptr;
    Platform::WindowHandle m_window = nullptr;
    Platform::PixelFormatInfo m_pixelFormat{};
    std::vector<Series> m_series;
    std::vector<std::pair<std::string, void*>> m_entryPoints;
    std::string m_vendor, m_renderer, m_version, m_extensions, m_shadingLanguage;
    // Far above the names a driver hands out, so none of these can be one of the real context's.
    static constexpr GLuint kFirstName = 0x40000000u;
    GLuint m_nextName = kFirstName;
    bool m_recording = false;
    bool m_bound = false;
    std::size_t m_recordedDraws = 0;
    std::size_t m_boundDraws = 0;
    std::size_t m_unanswered = 0;
};

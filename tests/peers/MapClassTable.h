// The class table the stand-in map server takes class ids from: the client program's numbering of
// its networked classes, written at build time by zevclasstable.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

// Both ends of a real connection number the same class records at start-up and never exchange the
// numbers. The map server is not the client program, so it reads the client's numbering from this
// table instead of numbering classes of its own: a scenario names its classes, and a class added
// to the client shifts nothing in it.
//
// The text form is one class a line, "name idGroup classGroup classId", in class id order; lines
// starting with "#" are comments.
struct MapClassTable
{
    struct Row
    {
        std::string name;
        RHXi32 idGroup = -1;
        RHXi32 classGroup = 0;
        RHXi32 classId = -1;
    };
    std::vector<Row> rows;

    // False with a reason in error when the file cannot be read or a line is malformed.
    bool Load(const std::string& fileName, std::string& error);
    bool Parse(const std::string& text, std::string& error);
    // The row of the class of exactly that name, or null.
    const Row* Find(const std::string& name) const;

    // The table of the classes numbered in this process (after CClassBase::InitAllClasses).
    static std::string DescribeThisProcess();
    // The table's file beside the running program (the map server's default).
    static std::string BesideProgram();
};

#pragma once
// Running a program to its end with a deadline: a stuck program is killed, never waited on.

#include <QProcessEnvironment>
#include <QStringList>
#include <string>

struct ProcessOutput {
    bool finished = false;  // false: the deadline passed and the program was killed
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProcessOutput runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                         int timeoutMs);

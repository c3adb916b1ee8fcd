/*
 * Runs one program and reports the outcome in the returned struct, without throwing.
 */
#include "Process.h"

#include <QProcess>

ProcessOutput runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                         int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessOutput output;
    // timeoutMs applies to the start and again to the run. A failed start keeps finished false and
    // exitCode -1.
    if (!process.waitForStarted(timeoutMs)) {
        output.err = "could not start " + program.toStdString() + ": " + process.errorString().toStdString();
        return output;
    }
    output.finished = process.waitForFinished(timeoutMs);
    if (!output.finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    // A killed program counts as crashed and gets -1; what it printed before is still returned.
    output.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.out = process.readAllStandardOutput().toStdString();
    output.err = process.readAllStandardError().toStdString();
    return output;
}

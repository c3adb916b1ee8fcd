/*
 * Lists the fixed message texts of the database connection once, as name and text pairs, and then
 * hands the whole list to the resource string macro. Code that raises an error picks a text by its
 * name: a plain one goes through LoadResourceString, one with %s through FormatResourceString,
 * which is given the values to fill in. A new message therefore needs one more row in the list and
 * nothing else in this header.
 */
#pragma once
// The database connection's resource strings (see platform/rtl/ResourceStrings.h). Where a text
// of the driver follows, the operator is shown the short text and the whole goes to the log.

#include "platform/rtl/ResourceStrings.h"

// The values for %s are given in the order the text names them, so rewording a row must keep the
// number and order of its placeholders in step with the callers. For example, Servers passes the
// count of ports and then of servers: two ports for three hosts reads "gives 2 ports for 3
// servers". The rows that begin in small letters are reasons, worded to stand after a colon. Each
// row but the last must end in a backslash with nothing after it, or the list stops there.
#define TAV_ADO_STRINGS(X)                                                                                            \
    X(SConnectionStringEmpty, "The connection string is empty")                                                       \
    X(SConnectionStringMalformed, "The connection string is malformed at character %s")                               \
    X(SConnectionNumberRange, "The %s of the connection string is not a number from %s to %s")                        \
    X(SConnectionHostEmpty, "The Host of the connection string names an empty server")                                \
    X(SConnectionHostBracket, "Server %s of the Host of the connection string is not of the form [address]:port")     \
    X(SConnectionPortCount,                                                                                           \
      "The Port of the connection string gives %s ports for %s servers (one for all, or one each)")                   \
    X(SConnectionPortTwice, "The connection string gives ports both in Host and as a list in Port")                   \
    X(SConnectionTargetSessionAttrs,                                                                                  \
      "The Target Session Attrs of the connection string is none of any, read-write, read-only, primary, standby, "   \
      "prefer-standby")                                                                                               \
    X(SProviderDriverMissing, "The database provider '%s' is not installed here (the Qt SQL driver %s is missing)")   \
    X(SProviderUnknown, "The database provider '%s' is not installed here (installed providers: SQLite, PostgreSQL)") \
    X(SConnectionClosedPrepare, "The connection is closed: no statement can be prepared")                             \
    X(SConnectionClosedExecute, "Cannot run a statement: the connection is closed")                                   \
    X(SStatementFailed, "A database statement failed")                                                                \
    X(SConnectFailed, "Could not connect to the database")                                                            \
    X(SSessionNotPrepared, "Could not prepare the database session")                                                  \
    X(SDatabaseTimeout, "the database did not answer within %s s")                                                    \
    X(SDatabaseLocked, "the database file is locked by another program")                                              \
    X(SDatabaseConnectionClosed, "the database connection is closed")                                                 \
    X(SDatabaseConnectionLost, "the connection to the database was lost")                                             \
    X(SWriteOnStandby, "the database server is a standby, which only reads: writing needs the primary")               \
    X(SNoDataSource, "The SQLite connection string names no Data Source (the database file)")                         \
    X(SDatabaseFileIsFolder, "The database file '%s' is a folder")                                                    \
    X(SDatabaseFileMissing, "The database file '%s' does not exist")                                                  \
    X(SDatabaseFileUnopened, "Could not open the database file '%s'")                                                 \
    X(SDatabaseFileLocked, "The database file '%s' is locked by another program")                                     \
    X(SNotSqliteDatabase, "The file '%s' is not a usable SQLite database")

// The list is expanded at this point, so it must be defined above. ConnectionString.cpp includes
// this header and uses the row names, such as SConnectionStringEmpty, directly as arguments.
TAV_RESOURCE_STRINGS(kAdoStrings, TAV_ADO_STRINGS)

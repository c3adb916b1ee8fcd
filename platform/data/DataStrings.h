/*
 * Holds the message texts of the list code in one table, which the last line hands to the resource
 * string macro under the group name kDataStrings. Code that reports an error passes an entry's
 * identifier to FormatResourceString with a braced list of texts, one for each "%s" in order, and
 * throws the result as an EDatabaseError. The wording therefore stays here, while the throwing
 * code knows only the identifier and the arguments it takes.
 */
#pragma once
// The list library's resource strings (see platform/rtl/ResourceStrings.h). A list's messages
// start with its name and ": " when it has one (the first argument of the "%s..." texts).

#include "platform/rtl/ResourceStrings.h"

// The number and order of the "%s" in a text are a contract with the code that formats it, so
// changing them means changing each use. SetRecNo(9) on a list of 3 records with the prefix
// "Orders: " passes that prefix, "9" and "3" to SRecordNotFound and gives "Orders: Record 9 not
// found (3 records)". No space follows the leading "%s" because the prefix brings its own. Entries
// without that "%s" take no prefix: SFilterFieldNotFound gets the field name alone, for an unknown
// sort field too. A "//" comment between the entries would swallow those after it, as the
// backslashes join the lines first.
#define TAV_DATA_STRINGS(X)                                                                                    \
    X(SFieldNameMissing, "%sField name missing")                                                               \
    X(SDuplicateFieldName, "%sDuplicate field name '%s'")                                                      \
    X(SNotEditing, "%sDataset not in edit or insert mode")                                                     \
    X(SDataSetClosed, "%sCannot perform this operation on a closed dataset")                                   \
    X(SDataSetOpen, "%sCannot perform this operation on an open dataset")                                      \
    X(SDataSetEmpty, "%sCannot perform this operation on an empty dataset")                                    \
    X(SFieldNotFound, "%sField '%s' not found")                                                                \
    X(SFieldTypeMismatch, "%sType mismatch for field '%s', expecting: %s actual: %s")                          \
    X(SFieldRequired, "%sField definitions required")                                                          \
    X(SDataSetMissing, "%sMissing data provider or data packet")                                               \
    X(SListIndexError, "%sList index out of bounds (%s)")                                                      \
    X(SIndexNotFound, "%sIndex '%s' not found")                                                                \
    X(SIndexNameMissing, "%sIndex name missing")                                                               \
    X(SDuplicateIndexName, "%sIndex '%s' already exists")                                                      \
    X(SIndexWithoutFields, "%sIndex '%s' names no field")                                                      \
    X(SIndexDefOutOfBounds, "%sIndex definition %s out of bounds (%s defined)")                                \
    X(SRecordOutsideView, "%sRecord %s is outside the view")                                                   \
    X(SRecordNotFound, "%sRecord %s not found (%s records)")                                                   \
    X(SFieldCannotHold, "Field '%s' of type %s cannot hold %s")                                                \
    X(SFieldOutOfRange, "Field '%s': %s is out of the range of its type %s")                                   \
    X(SFieldTextNotUtf8, "Field '%s': the text is not well-formed UTF-8")                                      \
    X(SFieldTextProblem, "Field '%s': %s")                                                                     \
    X(SFieldTextTooLong, "Field '%s' holds at most %s characters; the text %s has %s")                         \
    X(SInvalidDateTimeForField, "%s is not a valid date and time for field '%s'")                              \
    X(SFieldBooleanNotNumber, "Field '%s' of type Boolean cannot be read as a number")                         \
    X(SFieldNotInteger, "Field '%s': %s is not a valid integer value")                                         \
    X(SFieldNotTruthValue, "Field '%s': '%s' is not a valid truth value")                                      \
    X(SFieldNotDateTime, "Field '%s' of type %s cannot be read as a date and time")                            \
    X(SFieldCannotHoldDateTime, "Field '%s' of type %s cannot hold a date and time")                           \
    X(SPacketUnreadable, "%s cannot be read: it is damaged or not a list")                                     \
    X(SPacketNotWritten, "The list cannot be written")                                                         \
    X(SListFileUnopened, "Cannot open '%s': %s")                                                               \
    X(SListFileUnread, "Cannot read '%s': %s")                                                                 \
    X(SListFileUnlocked, "Cannot lock '%s': %s")                                                               \
    X(SListFileUnwritten, "Cannot write '%s': %s")                                                             \
    X(SListFileOpenedIsNotRegular, "Cannot open '%s': it is %s, not a list file")                              \
    X(SListFileWrittenIsNotRegular, "Cannot write '%s': it is %s, not a list file")                            \
    X(SFileKindFolder, "a folder")                                                                             \
    X(SFileKindPipe, "a pipe")                                                                                 \
    X(SFileKindDevice, "a device")                                                                             \
    X(SFileKindSocket, "a socket")                                                                             \
    X(SFileKindOther, "not a regular file")                                                                    \
    X(SListFileBusy, "'%s' is busy: another program is saving it; try again in a moment")                      \
    X(SListFileForeignLink,                                                                                    \
      "Cannot write '%s': '%s' is a link that another user (uid %s) put in the shared folder '%s'; it is not " \
      "followed")                                                                                              \
    X(SDetailWithoutMaster, "%sThe detail records of '%s' need a current record in their master list")         \
    X(SNotANestedField, "%sField '%s' is not a nested list this list can show")                                \
    X(SNotAListFile, "%s is not a list file")                                                                  \
    X(SFilterInvalid, "The list's filter cannot be used")                                                      \
    X(SFilterFieldNotFound, "Field '%s' not found")

// The table is passed by its name alone, without parentheses, so it is not expanded before the
// receiving macro gets it; that macro supplies the X applied to each pair of identifier and text.
// A new message therefore needs one more X line in the table and nothing here. The SFileKind
// entries are phrases, not whole messages: they fit the "it is %s" of the two texts about files
// that are not regular, as in "Cannot open 'a': it is a folder, not a list file".
TAV_RESOURCE_STRINGS(kDataStrings, TAV_DATA_STRINGS)

/* tav52817.h: the C interface of the combination screen module (libtav52817.so.1).
 *
 * For hosts in any language with a C foreign-function interface. It compiles as C99 and as C++.
 * docs/host-guide.md describes the packets (the records' fields, the XML form) and the host
 * contract in full.
 *
 * Rules:
 * - Threads: call from the thread that owns the host's Qt application (a host without one gets
 *   one at its first call, owned by that call's thread). The module calls the host's callbacks
 *   on that same thread, synchronously. A call from another thread returns TAV52817_ERROR at once
 *   with TAV52817_ERR_WRONG_THREAD; a call made while another runs (from any thread, or from a
 *   callback) returns TAV52817_ERROR at once with TAV52817_ERR_BUSY. Neither builds or shows
 *   anything; the reason goes to the support log and to tav52817_last_error() of that thread, and
 *   the running call goes on.
 * - Inside a callback the host may call only these, and never a call of the screen again:
 *     tav52817_reply_packet, tav52817_reply_text,
 *     tav52817_session_execute, tav52817_session_provider,
 *     tav52817_last_error, tav52817_last_error_code, tav52817_error_name, tav52817_version.
 * - Errors: every call that fails gives TAV52817_ERROR (or a failing status) and keeps, per thread,
 *   a code (tav52817_last_error_code, never renumbered) and the whole English text
 *   (tav52817_last_error); the operator reads the error in their language in the message box.
 * - Texts are UTF-8 and end with a NUL byte. Packets are bytes with a length: the XML form
 *   (UTF-8 or Windows-1252, as its prolog says) or the binary form, told apart by their first
 *   bytes.
 * - Buffers: what the host passes stays the host's; the module copies what it keeps. What the
 *   module passes to a callback is valid until the callback returns. A result packet is the
 *   host's, to be released with tav52817_free. The text of tav52817_last_error and
 *   tav52817_version stays the module's: valid until the next call into the module.
 * - Callbacks return TAV52817_OK, or any other number for a failure, with its text (if any) given
 *   through tav52817_reply_text. A C host cannot throw; what the module does with each failure is
 *   said at each callback below.
 * - A service that is not installed (or installed again with a null function) is the reference
 *   host library's, as in a host that links it.
 */
#ifndef TAV52817_H
#define TAV52817_H

#include <stddef.h>

#define TAV52817_VERSION_MAJOR 1
#define TAV52817_VERSION_MINOR 0
#define TAV52817_VERSION_PATCH 0
#define TAV52817_VERSION "1.0.0"
/* The file name a host loads (dlopen): the library's SONAME. */
#define TAV52817_LIBRARY "libtav52817.so.1"

#if defined(__GNUC__)
#define TAV52817_API __attribute__((visibility("default")))
#else
#define TAV52817_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A callback's answer and success; any other return value is a failure. */
#define TAV52817_OK 0
/* The search's answer when the operator chose nothing. */
#define TAV52817_NONE (-1L)

typedef enum tav52817_state {
    TAV52817_PACKET = 0, /* the operator confirmed: the result packet */
    TAV52817_NULL = 1,   /* the operator left without confirming */
    TAV52817_ERROR = 2   /* an error ended the call: tav52817_last_error() says which */
} tav52817_state;

/* What kind of failure an error is: tav52817_last_error_code(). The numbers are part of the
 * interface: a code keeps its number in every later version, and new codes take new numbers.
 * tav52817_last_error() says the same failure in words (English, the whole technical text). */
typedef enum tav52817_error {
    TAV52817_ERR_NONE = 0,                 /* no error: the last call succeeded */
    TAV52817_ERR_NO_DISPLAY = 1,           /* no window can be shown: no display, one that does not answer
                                            * (DISPLAY, WAYLAND_DISPLAY), a QT_QPA_PLATFORM that cannot
                                            * start, or a host's Qt application without widgets */
    TAV52817_ERR_BUSY = 2,                 /* a call is running (on another thread, or the caller's own) */
    TAV52817_ERR_WRONG_THREAD = 3,         /* called on a thread other than the Qt application's */
    TAV52817_ERR_BAD_ARGUMENT = 4,         /* no place for the result, an unknown result form, a NULL
                                            * argument */
    TAV52817_ERR_BAD_CANDIDATE_LIST = 5,   /* the candidate list is missing, no packet, or not of
                                            * combination item records */
    TAV52817_ERR_BAD_MENU_LIST = 6,        /* the menu list is missing, no packet, or not of menu
                                            * button records */
    TAV52817_ERR_BAD_PARAMETERS_FILE = 7,  /* the parameters file exists but cannot be read or used */
    TAV52817_ERR_DATABASE_UNREACHABLE = 8, /* the database connection could not be opened */
    TAV52817_ERR_DATABASE_TIMEOUT = 9,     /* the database did not answer within its Command Timeout */
    TAV52817_ERR_DATABASE = 10,            /* a database statement failed */
    TAV52817_ERR_PRICE_FUNCTION = 11,      /* the price request was refused or failed */
    TAV52817_ERR_CALLBACK = 12,            /* a host callback failed or answered what cannot be used */
    TAV52817_ERR_CATALOGUE = 13,           /* a translation catalogue cannot be read */
    TAV52817_ERR_OUT_OF_MEMORY = 14,       /* memory ran out */
    TAV52817_ERR_INTERNAL = 15             /* a fault of the module itself: please report it */
} tav52817_error;

typedef enum tav52817_form {
    TAV52817_FORM_XML = 0,   /* the XML data packet, UTF-8 */
    TAV52817_FORM_BINARY = 1 /* the binary data packet */
} tav52817_form;

/* The version of the library loaded, "1.0.0": compare with TAV52817_VERSION. */
TAV52817_API const char* tav52817_version(void);

/* ---- The call ---- */

/* ProdCombinado with packets as bytes: the caller's flag (non-zero: the fiscal reports key is
 * ignored), the candidate list (combination item records), the menu list (menu button records),
 * and two texts passed on to the price function (NULL reads as ""). Runs the screen modally and
 * returns when it closes. On TAV52817_PACKET, *result and *result_size hold the result packet in
 * result_form (release it with tav52817_free); otherwise *result is NULL and *result_size 0. An
 * error (a list that is not a packet, an unknown result form, a failure at start, no display) is
 * shown through the message box, as ProdCombinado shows it, and its code and text kept for
 * tav52817_last_error_code() and tav52817_last_error(); a refused call (busy, wrong thread) shows
 * nothing. result and result_size must not be NULL (TAV52817_ERR_BAD_ARGUMENT).
 *
 * Every call opens the database connection of tav52817_set_connection_string before the screen
 * shows, also in a host that answers every price itself; the smallest that works is an empty
 * SQLite file ("Provider=SQLite;Data Source=/path/empty.db"). docs/host-guide.md has the keys of
 * the screen. The result's lines come in ascending share (VRQUANT), lines of equal share in the
 * order they were added; NRSEQPRODCOM and IDPESAPROD, and a text field the candidate left null,
 * come back absent (not empty); the three numbers are always present. */
TAV52817_API tav52817_state tav52817_prod_combinado(int caller_flag, const void* candidates, size_t candidates_size,
                                                    const void* menu, size_t menu_size, const char* text1,
                                                    const char* text2, tav52817_form result_form, void** result,
                                                    size_t* result_size);

/* Releases a result packet; NULL is allowed. */
TAV52817_API void tav52817_free(void* bytes);

/* The error of the last call into the module on this thread, as errno is kept: of
 * tav52817_prod_combinado (and ProdCombinado, ProdCombinadoXml), tav52817_session_execute or
 * tav52817_set_translation_catalogue; "" and TAV52817_ERR_NONE when that call succeeded. While a
 * call runs, they describe what the module is showing the operator: called from inside the
 * message box callback, the notice's own error (a refused price, a failed search). The text is
 * English whatever the operator's language and whole (file, field, the driver's message; never a
 * password); the message box shows the operator the same error in their language. Never NULL. */
TAV52817_API const char* tav52817_last_error(void);
TAV52817_API tav52817_error tav52817_last_error_code(void);
/* The name of a code for logs: "TAV52817_ERR_BUSY"; "TAV52817_ERR_UNKNOWN" for a number that
 * names none (a code of a later version). Never NULL; a static text. */
TAV52817_API const char* tav52817_error_name(tav52817_error code);

/* ---- Answers of callbacks ---- */

/* What a callback answers through; valid only while the callback runs. */
typedef struct tav52817_reply tav52817_reply;
/* A packet answer (the price reply); the bytes are copied. */
TAV52817_API void tav52817_reply_packet(tav52817_reply* reply, const void* bytes, size_t size);
/* A text answer (the connection string, a host error code, a failure's text); copied. */
TAV52817_API void tav52817_reply_text(tav52817_reply* reply, const char* text);

/* ---- Host services ---- */

/* The product search. packet: the candidate rows the operator may choose from (the rows of the
 * current group, in the order the screen shows them), in the XML form; title: the search's title
 * (often ""). Sets *chosen to the chosen row's index in the packet (from 0) or TAV52817_NONE,
 * and returns TAV52817_OK. A failure, or an index that names no row, is shown as a notice
 * (through the message box) and adds nothing. */
typedef int (*tav52817_search_fn)(void* user, const char* title, const char* packet, size_t packet_size, long* chosen,
                                  tav52817_reply* reply);
TAV52817_API void tav52817_set_search(tav52817_search_fn search, void* user);

/* The price function. values: the seven texts of a price request, in order: branch code, first
 * caller text, product code, store code, second caller text, time of day "HHMM", "S". Accepts
 * by giving the price reply packet (one price reply record, VRPRECO read) with
 * tav52817_reply_packet and returning TAV52817_OK. Refuses by returning another number with the
 * host error code ("PRECNCAD", "TABENCAD", "DTCLI", "DTPAR", "DTLOJ", "PRECZERO", "BLOQUEADO")
 * or any other text as tav52817_reply_text: the screen shows the code's notice, or the text
 * itself, and the product is not added. A reply that is not a valid packet is a refusal: the
 * notice says so in short and the reader's message goes to the log (tav52817_set_log). */
typedef int (*tav52817_price_fn)(void* user, const char* const values[7], tav52817_reply* reply);
TAV52817_API void tav52817_set_price_function(tav52817_price_fn price, void* user);

/* The modal message box. It returns when the operator has closed it. While it shows an error,
 * tav52817_last_error_code() and tav52817_last_error() already give that error's code and whole
 * English text. A failure cannot be shown by the module any more: it is reported to the support
 * log (tav52817_set_log; the standard error stream when none is installed). */
typedef struct tav52817_message {
    const char* text;
    const char* title;
    const char* question;
    const char* beep;
    int message_type; /* 3: a notice with one OK button, the only type the module shows */
    const char* default_answer;
    const char* scheme; /* the host's colour scheme ("002" for errors of the call itself) */
    int timeout_seconds;
} tav52817_message;
typedef int (*tav52817_message_fn)(void* user, const tav52817_message* message);
TAV52817_API void tav52817_set_message_box(tav52817_message_fn message_box, void* user);

/* The fiscal reports (the F1 key). A failure is shown in the module's error dialog. */
typedef int (*tav52817_fiscal_reports_fn)(void* user, tav52817_reply* reply);
TAV52817_API void tav52817_set_fiscal_reports(tav52817_fiscal_reports_fn reports, void* user);

/* The database connection string, asked for at every call's start (name: "" for the default
 * connection), given with tav52817_reply_text; docs/host-guide.md lists the forms. A failure
 * ends the call with its text as the error. The reference reads the POS_CONNECTION
 * environment variable. */
typedef int (*tav52817_connection_fn)(void* user, const char* name, tav52817_reply* reply);
TAV52817_API void tav52817_set_connection_string(tav52817_connection_fn connection, void* user);

/* The session preparation, run once the call's connection is open, after the reference host's
 * own (which keeps the session for the reference price function). A failure ends the call with
 * its text as the error. */
typedef struct tav52817_session tav52817_session;
typedef int (*tav52817_session_fn)(void* user, tav52817_session* session, tav52817_reply* reply);
TAV52817_API void tav52817_set_session_preparation(tav52817_session_fn prepare, void* user);
/* Runs one SQL statement of the host's own on the open session (no rows are returned). Returns
 * TAV52817_OK, or another number with the error in tav52817_last_error(). */
TAV52817_API int tav52817_session_execute(tav52817_session* session, const char* sql);
/* The session's database: "SQLite" or "PostgreSQL". */
TAV52817_API const char* tav52817_session_provider(const tav52817_session* session);

/* The translation catalogue for the screen's texts: a file of "original=translation" lines in
 * UTF-8, such as tavhost.en.lng or tavhost.es.lng in the installed catalogues' folder
 * (/usr/share/tav52817; pkg-config --variable=cataloguedir tav52817). The messages of the
 * runtime follow the user's language by themselves (docs/host-guide.md, "The operator's
 * language"). NULL or "" turns translation off. Returns TAV52817_OK, or another number (the file
 * cannot be read; the catalogue in use stays) with the reason in tav52817_last_error(). */
TAV52817_API int tav52817_set_translation_catalogue(const char* path);

/* The support log: where an error is shown to the operator in short (a list that cannot be read,
 * a database that cannot be reached), its whole technical text in English (file, offset, field,
 * the driver's message; never a password) is passed to log, one line a call, on the thread that
 * raised it; so is what cannot be shown at all (a refused call, an error where no message box can
 * show, a failing message box). The text is valid until log returns. NULL restores the default,
 * the standard error stream. */
typedef void (*tav52817_log_fn)(void* user, const char* text);
TAV52817_API void tav52817_set_log(tav52817_log_fn log, void* user);

/* The parameters file (the point of sale's settings, a list file); NULL or "" restores the
 * default, PARAMETROSZEL.CDS beside the host's executable. A missing file is no error: the call
 * runs with empty parameters. */
TAV52817_API void tav52817_set_parameters_file(const char* path);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TAV52817_H */

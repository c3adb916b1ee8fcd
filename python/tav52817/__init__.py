"""The combination screen of the point of sale, for hosts written in Python.

A binding of the module's C interface (``tav52817.h``) through ctypes: the call and every host
service as Python callables, the result states, packet forms and error codes as enums, and errors
as an exception carrying their code::

    import tav52817

    screen = tav52817.Module()            # libtav52817.so.1 by the loader's search, or Module(path)
    screen.set_connection_string(lambda name: "Provider=SQLite;Data Source=/var/lib/pos/pos.db")
    screen.set_price_function(my_prices)  # values -> price reply packet; raise Refusal("PRECNCAD")
    try:
        result = screen.prod_combinado(candidates, menu)
    except tav52817.Error as error:
        log(error.code.name, error.message)
    else:
        if result.state is tav52817.State.PACKET:
            sell(result.packet)

Lists and packets are bytes: the XML data packet form (or the binary one), as the host guide
(docs/host-guide.md) describes them. Texts are str, passed as UTF-8.

The rules of the C interface hold: call from the thread that owns the Qt application (the first
call's, in a host without one); one call at a time; a callback may call only what the host guide
lists (the methods ``reply`` of this binding stand for tav52817_reply_packet and _text, and
``last_error``, ``last_error_code``, ``error_name``, ``version`` and a session's ``execute`` and
``provider`` may be called). A callback's exception never reaches the module: it becomes the
callback's failure, with the exception's text, as the C interface defines each failure.
"""

import ctypes
import enum
import os
from typing import Callable, NamedTuple, Optional, Sequence

__all__ = [
    "LIBRARY", "VERSION_MAJOR", "State", "Form", "ErrorCode", "Error", "Refusal", "Message", "Session", "Result",
    "Module",
]

#: The file name the loader is asked for: the library's SONAME.
LIBRARY = "libtav52817.so.1"
#: The major version this binding is written for (TAV52817_VERSION_MAJOR).
VERSION_MAJOR = 1

_OK = 0
_NONE = -1
_FAILED = 1


class State(enum.IntEnum):
    """How a call ended (tav52817_state)."""

    PACKET = 0  #: the operator confirmed: the result packet
    NULL = 1  #: the operator left without confirming
    ERROR = 2  #: an error ended the call


class Form(enum.IntEnum):
    """The form of the result packet (tav52817_form)."""

    XML = 0
    BINARY = 1


class ErrorCode(enum.IntEnum):
    """What kind of failure an error is (tav52817_error). The numbers never change."""

    NONE = 0
    NO_DISPLAY = 1
    BUSY = 2
    WRONG_THREAD = 3
    BAD_ARGUMENT = 4
    BAD_CANDIDATE_LIST = 5
    BAD_MENU_LIST = 6
    BAD_PARAMETERS_FILE = 7
    DATABASE_UNREACHABLE = 8
    DATABASE_TIMEOUT = 9
    DATABASE = 10
    PRICE_FUNCTION = 11
    CALLBACK = 12
    CATALOGUE = 13
    OUT_OF_MEMORY = 14
    INTERNAL = 15


class Error(Exception):
    """An error of the module: its code (an ErrorCode, or the plain number of a code this binding
    does not know yet) and its whole text in English (tav52817_last_error)."""

    def __init__(self, code, message: str):
        super().__init__(message)
        try:
            self.code = ErrorCode(code)
        except ValueError:
            self.code = int(code)
        self.message = message

    def __str__(self):
        name = self.code.name if isinstance(self.code, ErrorCode) else str(self.code)
        return f"{self.message} ({name})"


class Refusal(Exception):
    """Raised by a price function to refuse a product: its text is the host error code
    ("PRECNCAD", "BLOQUEADO", ...) or any other text, which the screen shows as it is."""


class Message(NamedTuple):
    """What the module asks the host's message box to show (tav52817_message)."""

    text: str
    title: str
    question: str
    beep: str
    message_type: int  #: 3: a notice with one OK button, the only type the module shows
    default_answer: str
    scheme: str  #: the host's colour scheme ("002" for errors of the call itself)
    timeout_seconds: int


class Result(NamedTuple):
    """A call that ended without error: State.PACKET with the packet's bytes, or State.NULL."""

    state: State
    packet: Optional[bytes]


class _Reply(ctypes.Structure):
    """Opaque: the module's answer slot, only ever passed back to it."""


class _Message(ctypes.Structure):
    _fields_ = [("text", ctypes.c_char_p), ("title", ctypes.c_char_p), ("question", ctypes.c_char_p),
                ("beep", ctypes.c_char_p), ("message_type", ctypes.c_int), ("default_answer", ctypes.c_char_p),
                ("scheme", ctypes.c_char_p), ("timeout_seconds", ctypes.c_int)]


class _Session(ctypes.Structure):
    """Opaque: the call's open database session."""


_ReplyPointer = ctypes.POINTER(_Reply)
_SessionPointer = ctypes.POINTER(_Session)
_SEARCH = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char),
                           ctypes.c_size_t, ctypes.POINTER(ctypes.c_long), _ReplyPointer)
_PRICE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), _ReplyPointer)
_MESSAGE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_Message))
_REPORTS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, _ReplyPointer)
_CONNECTION = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p, _ReplyPointer)
_SESSION = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, _SessionPointer, _ReplyPointer)
_LOG = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_char_p)


def _text(value: Optional[str]) -> Optional[bytes]:
    return None if value is None else value.encode("utf-8")


def _string(value: Optional[bytes]) -> str:
    return "" if value is None else value.decode("utf-8", errors="replace")


def _declare(library):
    c = ctypes
    signatures = {
        "tav52817_version": (c.c_char_p, []),
        "tav52817_prod_combinado": (c.c_int, [c.c_int, c.c_char_p, c.c_size_t, c.c_char_p, c.c_size_t, c.c_char_p,
                                              c.c_char_p, c.c_int, c.POINTER(c.c_void_p), c.POINTER(c.c_size_t)]),
        "tav52817_free": (None, [c.c_void_p]),
        "tav52817_last_error": (c.c_char_p, []),
        "tav52817_last_error_code": (c.c_int, []),
        "tav52817_error_name": (c.c_char_p, [c.c_int]),
        "tav52817_reply_packet": (None, [_ReplyPointer, c.c_char_p, c.c_size_t]),
        "tav52817_reply_text": (None, [_ReplyPointer, c.c_char_p]),
        "tav52817_set_search": (None, [_SEARCH, c.c_void_p]),
        "tav52817_set_price_function": (None, [_PRICE, c.c_void_p]),
        "tav52817_set_message_box": (None, [_MESSAGE, c.c_void_p]),
        "tav52817_set_fiscal_reports": (None, [_REPORTS, c.c_void_p]),
        "tav52817_set_connection_string": (None, [_CONNECTION, c.c_void_p]),
        "tav52817_set_session_preparation": (None, [_SESSION, c.c_void_p]),
        "tav52817_session_execute": (c.c_int, [_SessionPointer, c.c_char_p]),
        "tav52817_session_provider": (c.c_char_p, [_SessionPointer]),
        "tav52817_set_translation_catalogue": (c.c_int, [c.c_char_p]),
        "tav52817_set_log": (None, [_LOG, c.c_void_p]),
        "tav52817_set_parameters_file": (None, [c.c_char_p]),
    }
    for name, (restype, argtypes) in signatures.items():
        function = getattr(library, name)
        function.restype = restype
        function.argtypes = argtypes


class Session:
    """The call's open database session, given to a session preparation while it runs."""

    def __init__(self, module: "Module", handle):
        self._module = module
        self._handle = handle

    @property
    def provider(self) -> str:
        """The session's database: "SQLite" or "PostgreSQL"."""
        return _string(self._module._lib.tav52817_session_provider(self._handle))

    def execute(self, sql: str) -> None:
        """Runs one statement of the host's own (no rows are returned); raises Error."""
        if self._module._lib.tav52817_session_execute(self._handle, _text(sql)) != _OK:
            raise self._module._error()


class Module:
    """The loaded module. Its services are the process's (one library, however many Module objects
    load it): every service set here stays installed until set again, and None restores the
    reference service of the host library."""

    def __init__(self, path: Optional[str] = None):
        """Loads the module: the file at path, or LIBRARY through the dynamic loader's usual search
        (LD_LIBRARY_PATH, the system's library folders). Raises OSError when it cannot be loaded,
        and ImportError when it is of another major version than this binding."""
        self._lib = ctypes.CDLL(path or LIBRARY)
        _declare(self._lib)
        self._callbacks = {}  # the ctypes callbacks the module holds, kept alive for it
        major = self.version().split(".")[0]
        if major != str(VERSION_MAJOR):
            raise ImportError(f"tav52817: this binding is for version {VERSION_MAJOR}, the library is {self.version()}")

    # --- the module's own -------------------------------------------------------------------

    def version(self) -> str:
        return _string(self._lib.tav52817_version())

    def last_error(self) -> str:
        """The whole English text of the last call's error on this thread ("" after a success)."""
        return _string(self._lib.tav52817_last_error())

    def last_error_code(self):
        """The code of the last call's error on this thread (ErrorCode.NONE after a success)."""
        code = self._lib.tav52817_last_error_code()
        try:
            return ErrorCode(code)
        except ValueError:
            return code

    def error_name(self, code) -> str:
        """The library's name of a code, for logs: "TAV52817_ERR_BUSY"."""
        return _string(self._lib.tav52817_error_name(int(code)))

    def _error(self) -> Error:
        return Error(self._lib.tav52817_last_error_code(), self.last_error())

    # --- the call ---------------------------------------------------------------------------

    def prod_combinado(self, candidates: bytes, menu: bytes, caller_flag: bool = False, text1: str = "",
                       text2: str = "", form: Form = Form.XML) -> Result:
        """Runs the combination screen modally and returns when it closes: Result(State.PACKET,
        the result packet in form) when the operator confirmed, Result(State.NULL, None) when they
        left. Raises Error when an error ended the call (shown to the operator first)."""
        result, size = ctypes.c_void_p(), ctypes.c_size_t()
        state = self._lib.tav52817_prod_combinado(1 if caller_flag else 0, candidates, len(candidates), menu,
                                                  len(menu), _text(text1), _text(text2), int(form),
                                                  ctypes.byref(result), ctypes.byref(size))
        if state == State.ERROR:
            raise self._error()
        if state == State.NULL:
            return Result(State.NULL, None)
        try:
            return Result(State.PACKET, ctypes.string_at(result, size.value))
        finally:
            self._lib.tav52817_free(result)

    # --- the host services ------------------------------------------------------------------

    def _install(self, name: str, setter, kind, adapter) -> None:
        if adapter is None:
            self._callbacks.pop(name, None)
            setter(kind(), None)  # a null function pointer: the reference service
            return
        callback = kind(adapter)
        setter(callback, None)
        self._callbacks[name] = callback

    def _reply_text(self, reply, text: str) -> None:
        self._lib.tav52817_reply_text(reply, _text(text))

    def _failure(self, reply, error: BaseException) -> int:
        self._reply_text(reply, str(error) or type(error).__name__)
        return _FAILED

    def set_search(self, search: Optional[Callable[[str, bytes], Optional[int]]]) -> None:
        """search(title, packet): the candidate rows the operator may choose from (the current
        group's, in the order the screen shows them) as an XML packet; returns the chosen row's
        index from 0, or None. An exception is shown to the operator as a notice."""
        def adapter(user, title, packet, size, chosen, reply):
            try:
                row = search(_string(title), ctypes.string_at(packet, size))
                chosen[0] = _NONE if row is None else int(row)
                return _OK
            except BaseException as error:  # nothing may unwind into the module
                return self._failure(reply, error)
        self._install("search", self._lib.tav52817_set_search, _SEARCH, None if search is None else adapter)

    def set_price_function(self, price: Optional[Callable[[Sequence[str]], bytes]]) -> None:
        """price(values): the seven texts of a price request (branch, first caller text, product
        code, store, second caller text, time "HHMM", "S"); returns the price reply packet, or
        raises Refusal with the host error code (any other exception refuses with its text)."""
        def adapter(user, values, reply):
            try:
                answer = price([_string(values[i]) for i in range(7)])
                self._lib.tav52817_reply_packet(reply, answer, len(answer))
                return _OK
            except BaseException as error:
                return self._failure(reply, error)
        self._install("price", self._lib.tav52817_set_price_function, _PRICE, None if price is None else adapter)

    def set_message_box(self, message_box: Optional[Callable[[Message], None]]) -> None:
        """message_box(message): shows the message modally and returns when it was closed. While
        it runs, last_error_code() and last_error() give the shown error's code and English text."""
        def adapter(user, message):
            m = message.contents
            try:
                message_box(Message(_string(m.text), _string(m.title), _string(m.question), _string(m.beep),
                                    m.message_type, _string(m.default_answer), _string(m.scheme),
                                    m.timeout_seconds))
                return _OK
            except BaseException:  # the module reports the failure to its log
                return _FAILED
        self._install("message_box", self._lib.tav52817_set_message_box, _MESSAGE,
                      None if message_box is None else adapter)

    def set_fiscal_reports(self, reports: Optional[Callable[[], None]]) -> None:
        """reports(): opens the host's fiscal reports (the F1 key)."""
        def adapter(user, reply):
            try:
                reports()
                return _OK
            except BaseException as error:
                return self._failure(reply, error)
        self._install("reports", self._lib.tav52817_set_fiscal_reports, _REPORTS,
                      None if reports is None else adapter)

    def set_connection_string(self, connection: Optional[Callable[[str], str]]) -> None:
        """connection(name): the database connection string ("" names the default connection),
        asked at every call's start. An exception ends the call (ErrorCode.CALLBACK)."""
        def adapter(user, name, reply):
            try:
                self._reply_text(reply, connection(_string(name)))
                return _OK
            except BaseException as error:
                return self._failure(reply, error)
        self._install("connection", self._lib.tav52817_set_connection_string, _CONNECTION,
                      None if connection is None else adapter)

    def set_session_preparation(self, prepare: Optional[Callable[[Session], None]]) -> None:
        """prepare(session): runs once the call's connection is open. An exception ends the call
        (ErrorCode.CALLBACK)."""
        def adapter(user, session, reply):
            try:
                prepare(Session(self, session))
                return _OK
            except BaseException as error:
                return self._failure(reply, error)
        self._install("session", self._lib.tav52817_set_session_preparation, _SESSION,
                      None if prepare is None else adapter)

    def set_log(self, log: Optional[Callable[[str], None]]) -> None:
        """log(text): one line of the support log (the whole English text of an error); None
        restores the standard error stream."""
        def adapter(user, text):
            try:
                log(_string(text))
            except BaseException:  # a log line is not worth the host
                pass
        self._install("log", self._lib.tav52817_set_log, _LOG, None if log is None else adapter)

    def set_translation_catalogue(self, path: Optional[str]) -> None:
        """The catalogue of the screen's texts (tavhost.<language>.lng); None or "" turns it off.
        Raises Error (ErrorCode.CATALOGUE) when it cannot be read; the one in use stays."""
        if self._lib.tav52817_set_translation_catalogue(_text(path or "")) != _OK:
            raise self._error()

    def set_parameters_file(self, path: Optional[str]) -> None:
        """The point of sale's parameters file; None restores PARAMETROSZEL.CDS beside the
        program."""
        self._lib.tav52817_set_parameters_file(_text(os.fspath(path) if path else ""))

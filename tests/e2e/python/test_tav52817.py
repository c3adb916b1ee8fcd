"""The Python binding (python/tav52817) against the built module, in the end-to-end X server: the
codes are the library's, errors arrive as exceptions carrying them, a callback's exception becomes
its failure, the module is found by the loader's search. The screen itself, driven by real
events through the binding, is the example host's (tests/e2e/test_e2e_hosts.cpp)."""
import os
import re
import subprocess
import sys
import tempfile
import threading
import unittest

import tav52817

MODULE = os.environ.get("TAV52817_MODULE")
LISTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hosts")


def held_display():
    """The display this test holds of the test command's X servers (ctest's "displays" resource,
    "id:x57,slots:1" for :57), else the one TAV_E2E_DISPLAY names."""
    held = re.match(r"id:x(\d+),", os.environ.get("CTEST_RESOURCE_GROUP_0_DISPLAYS", ""))
    return ":" + held.group(1) if held else os.environ.get("TAV_E2E_DISPLAY")


def setUpModule():
    display = held_display()
    if not display:
        raise unittest.SkipTest("TAV_E2E_DISPLAY is unset: no X server for the end-to-end runs")
    os.environ["DISPLAY"] = display
    os.environ["QT_QPA_PLATFORM"] = "xcb"
    os.environ["LANG"] = "C.UTF-8"
    for variable in ("LC_ALL", "LC_MESSAGES", "POS_CONNECTION"):
        os.environ.pop(variable, None)


def read(name):
    with open(os.path.join(LISTS, name), "rb") as file:
        return file.read()


class Binding(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.screen = tav52817.Module(MODULE)
        cls.candidates, cls.menu = read("candidates.xml"), read("menu.xml")
        cls.folder = tempfile.TemporaryDirectory()
        cls.database = os.path.join(cls.folder.name, "empty.db")
        open(cls.database, "wb").close()

    def setUp(self):
        self.notices = []
        self.logged = []

        def box(message):
            self.notices.append((message.text, self.screen.last_error_code()))

        self.screen.set_message_box(box)
        self.screen.set_log(self.logged.append)
        self.screen.set_connection_string(lambda name: "Provider=SQLite;Data Source=" + self.database)

    def tearDown(self):
        for setter in (self.screen.set_message_box, self.screen.set_log, self.screen.set_connection_string,
                       self.screen.set_session_preparation):
            setter(None)

    def failure(self, **call):
        arguments = {"candidates": self.candidates, "menu": self.menu}
        arguments.update(call)
        with self.assertRaises(tav52817.Error) as raised:
            self.screen.prod_combinado(**arguments)
        return raised.exception

    def test_theCodesAreTheLibrarysValueByValue(self):
        for code in tav52817.ErrorCode:
            self.assertEqual(self.screen.error_name(code), "TAV52817_ERR_" + code.name)
        self.assertEqual(self.screen.error_name(max(tav52817.ErrorCode) + 1), "TAV52817_ERR_UNKNOWN")
        self.assertEqual([state.value for state in tav52817.State], [0, 1, 2])

    def test_anErrorOfTheCallIsAnExceptionCarryingItsCodeAndItsEnglishText(self):
        error = self.failure(candidates=b"<DATAPACKET")
        self.assertIs(error.code, tav52817.ErrorCode.BAD_CANDIDATE_LIST)
        self.assertIn("candidate list", error.message)
        self.assertEqual(self.screen.last_error_code(), tav52817.ErrorCode.BAD_CANDIDATE_LIST)
        self.assertEqual(self.screen.last_error(), error.message)
        self.assertEqual(len(self.notices), 1, "the operator was shown the error")
        self.assertIs(self.notices[0][1], tav52817.ErrorCode.BAD_CANDIDATE_LIST, "known while the box shows it")

    def test_anUnknownResultFormIsABadArgument(self):
        self.assertIs(self.failure(form=9).code, tav52817.ErrorCode.BAD_ARGUMENT)

    def test_aCallbacksExceptionBecomesItsFailureWithItsText(self):
        def settings(name):
            raise RuntimeError("this till has no database configured")

        self.screen.set_connection_string(settings)
        error = self.failure()
        self.assertIs(error.code, tav52817.ErrorCode.CALLBACK)
        self.assertEqual(error.message, "this till has no database configured")

    def test_aStatementOfTheHostsOwnRaisesWithTheDatabaseCode(self):
        seen = []

        def prepare(session):
            seen.append(session.provider)
            try:
                session.execute("SELEKT 1")
            except tav52817.Error as error:
                seen.append(error.code)
                raise

        self.screen.set_session_preparation(prepare)
        error = self.failure()
        self.assertEqual(seen, ["SQLite", tav52817.ErrorCode.DATABASE])
        self.assertIs(error.code, tav52817.ErrorCode.CALLBACK)
        self.assertIn("syntax error", error.message)

    def test_aCatalogueThatCannotBeReadIsRefused(self):
        with self.assertRaises(tav52817.Error) as raised:
            self.screen.set_translation_catalogue(os.path.join(self.folder.name, "absent.lng"))
        self.assertIs(raised.exception.code, tav52817.ErrorCode.CATALOGUE)
        self.screen.set_translation_catalogue(None)

    def test_aMessageBoxThatRaisesIsReportedToTheLog(self):
        def box(message):
            raise RuntimeError("the till's screen is off")

        self.screen.set_message_box(box)
        self.assertIs(self.failure(candidates=b"<DATAPACKET").code, tav52817.ErrorCode.BAD_CANDIDATE_LIST)
        self.assertTrue(any("The host's message box failed" in line for line in self.logged), self.logged)

    def test_aCallFromAnotherThreadIsRefusedShowingNothing(self):
        self.failure(form=9)  # the Qt application is this thread's from here on
        self.notices.clear()
        raised = []

        def call():
            try:
                self.screen.prod_combinado(self.candidates, self.menu)
            except tav52817.Error as error:
                raised.append(error)

        thread = threading.Thread(target=call)
        thread.start()
        thread.join()
        self.assertEqual([error.code for error in raised], [tav52817.ErrorCode.WRONG_THREAD])
        self.assertEqual(self.notices, [])
        self.assertEqual(self.logged, [raised[0].message])


class Loading(unittest.TestCase):
    def test_theModuleIsFoundByTheLoadersSearchWithoutAPath(self):
        environment = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(MODULE))
        found = subprocess.run([sys.executable, "-c", "import tav52817; print(tav52817.Module().version())"],
                               env=environment, capture_output=True, text=True, timeout=60)
        self.assertEqual(found.returncode, 0, found.stderr)
        self.assertEqual(found.stdout.strip().split(".")[0], str(tav52817.VERSION_MAJOR))

    def test_aMissingLibraryIsAnOSError(self):
        with self.assertRaises(OSError):
            tav52817.Module(os.path.join(tempfile.gettempdir(), "no-such-dir", tav52817.LIBRARY))


if __name__ == "__main__":
    unittest.main()

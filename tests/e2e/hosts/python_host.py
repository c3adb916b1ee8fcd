"""A host written in Python that loads the module through ctypes, as a foreign point of sale
does, and makes the calls named on its command line, printing one line per result:

    python_host.py MODULE CANDIDATES.xml MENU.xml STEP...

The steps are those of c_host.c. The module stays loaded at exit, as ctypes leaves it."""
import ctypes
import sys


def load(file_name):
    module = ctypes.CDLL(file_name)
    entry = module.ProdCombinadoXml
    entry.restype = ctypes.c_void_p
    entry.argtypes = [ctypes.c_int] + [ctypes.c_char_p] * 4
    module.ProdCombinadoXmlFree.argtypes = [ctypes.c_void_p]
    return module


def call(module, *arguments):
    result = module.ProdCombinadoXml(*arguments)
    text = ctypes.string_at(result).decode("utf-8")
    module.ProdCombinadoXmlFree(result)
    print("result: " + " ".join(text.splitlines()), flush=True)


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: python_host.py MODULE CANDIDATES.xml MENU.xml STEP...")
    file_name = sys.argv[1]
    candidates = open(sys.argv[2], "rb").read()
    menu = open(sys.argv[3], "rb").read()
    module = load(file_name)
    for step in sys.argv[4:]:
        if step == "nolist":
            call(module, 0, None, menu, b"", b"")
        elif step == "badxml":
            call(module, 0, b"<DATAPACKET", menu, b"", b"")
        elif step == "call":
            call(module, 0, candidates, menu, b"T1", b"T2")
        elif step == "reload":
            ctypes.CDLL("libc.so.6").dlclose.argtypes = [ctypes.c_void_p]
            if ctypes.CDLL("libc.so.6").dlclose(module._handle) != 0:
                sys.exit("python_host: dlclose failed")
            module = load(file_name)
        else:
            sys.exit("python_host: unknown step " + step)


main()

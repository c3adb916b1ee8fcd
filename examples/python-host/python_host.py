#!/usr/bin/env python3
"""A point of sale written in Python that runs the combination screen through ctypes.

It loads the module, gives it its own price function, product search, message box and
database, builds one combination through the real screen and prints the result packet (or
"null"). The packets are built and read with the standard library's XML.

    python_host.py [--binary] [database-file]

With --binary the result packet is asked for, and printed, in the binary form.

The module is loaded from TAV52817_MODULE (a path), else from the library folder that
pkg-config names for tav52817, else by its library name through the loader's search path. The
database file (default python-host.db in the current folder) is created empty when missing; the
point of sale's parameters file is the PARAMETROSZEL.CDS beside it (without one the screen runs
with empty parameters).

Prices: 30.00 for product 101, 34.50 for 102, 28.00 for 103; any other product is refused with
the host error code "PRECNCAD". The search chooses the rows it is offered one after the other.
"""
import ctypes
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

LIBRARY = "libtav52817.so.1"
OK = 0
NONE = -1
PACKET, NULL, ERROR = 0, 1, 2
FORM_XML, FORM_BINARY = 0, 1

ITEM_FIELDS = [("CDARVPROD", "string", 20), ("NMPRODUTO", "string", 50), ("VRQUANT", "r8", 0),
               ("CDPRODUTO", "string", 10), ("CDBARPRODUTO", "string", 30), ("CDPRODINTE", "string", 20),
               ("IDTIPOPROD", "string", 1), ("VRCOMISVENDE", "r8", 0), ("NRSEQPRODCOM", "string", 3),
               ("IDPESAPROD", "string", 1), ("CDFAMILISALD", "string", 3), ("SGUNIDADE", "string", 10),
               ("VRPRECO", "r8", 0)]
MENU_FIELDS = [("CDFILIAL", "string", 4), ("NRCONFTELA", "string", 5), ("IDTPBUTTON", "string", 1),
               ("DSBUTTON", "string", 50), ("NRBUTTON", "string", 5), ("NRCOLORTEXT", "r8", 0),
               ("NRCOLORBACK", "r8", 0), ("NRLIMPRODCOM", "r8", 0)]
PRICE_FIELDS = [("VRPRECO", "r8", 0), ("VRDESCONTO", "r8", 0), ("VRACRESCIMO", "r8", 0),
                ("VRPRECOCLIE", "r8", 0), ("IDPRECVARIA", "string", 1), ("IDPERCVALOR", "string", 1),
                ("IDACREDESC", "string", 1), ("VRPRECODIA", "r8", 0)]

CANDIDATES = [
    {"CDARVPROD": "1.01", "NMPRODUTO": "Mussarela", "CDPRODUTO": "101", "CDPRODINTE": "PZMU"},
    {"CDARVPROD": "1.02", "NMPRODUTO": "Calabresa", "CDPRODUTO": "102", "CDPRODINTE": "PZCA"},
    {"CDARVPROD": "1.03", "NMPRODUTO": "Margherita", "CDPRODUTO": "103", "CDPRODINTE": "PZMA"},
]
for row in CANDIDATES:
    row.update({"CDBARPRODUTO": "78900000" + row["CDPRODUTO"], "IDTIPOPROD": "1", "CDFAMILISALD": "PIZ",
                "SGUNIDADE": "UN"})
MENU = [{"CDFILIAL": "0001", "NRCONFTELA": "1", "IDTPBUTTON": "G", "DSBUTTON": "Pizzas", "NRBUTTON": "01",
         "NRCOLORTEXT": "16777215", "NRCOLORBACK": "32768", "NRLIMPRODCOM": "3"}]
PRICES = {"101": "30", "102": "34.5", "103": "28"}


def packet(fields, rows):
    """The XML data packet of these rows, as UTF-8 bytes; a value left out is null."""
    root = ET.Element("DATAPACKET", Version="2.0")
    metadata = ET.SubElement(root, "METADATA")
    definitions = ET.SubElement(metadata, "FIELDS")
    for name, kind, width in fields:
        field = ET.SubElement(definitions, "FIELD", attrname=name, fieldtype=kind)
        if width:
            field.set("WIDTH", str(width))
    ET.SubElement(metadata, "PARAMS")
    data = ET.SubElement(root, "ROWDATA")
    for row in rows:
        ET.SubElement(data, "ROW", {name: row[name] for name, _, _ in fields if name in row})
    return ET.tostring(root, encoding="UTF-8", xml_declaration=True)


class Reply(ctypes.Structure):
    """Opaque: the module's answer slot, only ever passed back to it."""


class Message(ctypes.Structure):
    _fields_ = [("text", ctypes.c_char_p), ("title", ctypes.c_char_p), ("question", ctypes.c_char_p),
                ("beep", ctypes.c_char_p), ("message_type", ctypes.c_int), ("default_answer", ctypes.c_char_p),
                ("scheme", ctypes.c_char_p), ("timeout_seconds", ctypes.c_int)]


ReplyPointer = ctypes.POINTER(Reply)
SEARCH = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char),
                          ctypes.c_size_t, ctypes.POINTER(ctypes.c_long), ReplyPointer)
PRICE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ReplyPointer)
MESSAGE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(Message))
CONNECTION = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p, ReplyPointer)


def module_file():
    if os.environ.get("TAV52817_MODULE"):
        return os.environ["TAV52817_MODULE"]
    try:
        folder = subprocess.run(["pkg-config", "--variable=libdir", "tav52817"], capture_output=True,
                                text=True, check=True).stdout.strip()
        return os.path.join(folder, LIBRARY)
    except (OSError, subprocess.CalledProcessError):
        return LIBRARY


def load(file):
    module = ctypes.CDLL(file)
    module.tav52817_version.restype = ctypes.c_char_p
    module.tav52817_last_error.restype = ctypes.c_char_p
    module.tav52817_prod_combinado.restype = ctypes.c_int
    module.tav52817_prod_combinado.argtypes = [
        ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p,
        ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t)]
    module.tav52817_free.argtypes = [ctypes.c_void_p]
    module.tav52817_reply_packet.argtypes = [ReplyPointer, ctypes.c_char_p, ctypes.c_size_t]
    module.tav52817_reply_text.argtypes = [ReplyPointer, ctypes.c_char_p]
    module.tav52817_set_search.argtypes = [SEARCH, ctypes.c_void_p]
    module.tav52817_set_price_function.argtypes = [PRICE, ctypes.c_void_p]
    module.tav52817_set_message_box.argtypes = [MESSAGE, ctypes.c_void_p]
    module.tav52817_set_connection_string.argtypes = [CONNECTION, ctypes.c_void_p]
    module.tav52817_set_parameters_file.argtypes = [ctypes.c_char_p]
    return module


def main():
    arguments = sys.argv[1:]
    form = FORM_BINARY if arguments[:1] == ["--binary"] else FORM_XML
    arguments = arguments[1:] if form == FORM_BINARY else arguments
    database = os.path.abspath(arguments[0] if arguments else "python-host.db")
    open(database, "ab").close()
    module = load(module_file())
    version = module.tav52817_version().decode()
    if version.split(".")[0] != "1":
        sys.exit("python_host: written for version 1 of the module, loaded " + version)
    searches = []

    # A callback must not let an exception escape into the module: each one answers.
    def search(user, title, offered, size, chosen, reply):
        rows = ET.fromstring(ctypes.string_at(offered, size)).find("ROWDATA").findall("ROW")
        chosen[0] = len(searches) if len(searches) < len(rows) else NONE
        searches.append(chosen[0])
        print("search: chose row", chosen[0], "of", len(rows), file=sys.stderr)
        return OK

    def price(user, values, reply):
        product = values[2].decode()
        print("price: product", product + ":", PRICES.get(product, "refused"), file=sys.stderr)
        if product not in PRICES:
            module.tav52817_reply_text(reply, b"PRECNCAD")
            return 1
        answer = packet(PRICE_FIELDS, [{"VRPRECO": PRICES[product]}])
        module.tav52817_reply_packet(reply, answer, len(answer))
        return OK

    def message_box(user, message):
        print("notice:", message.contents.text.decode(), file=sys.stderr)
        return OK

    def connection(user, name, reply):
        module.tav52817_reply_text(reply, ("Provider=SQLite;Data Source=" + database).encode())
        return OK

    # The callbacks stay referenced for as long as the module may call them.
    callbacks = [SEARCH(search), PRICE(price), MESSAGE(message_box), CONNECTION(connection)]
    module.tav52817_set_search(callbacks[0], None)
    module.tav52817_set_price_function(callbacks[1], None)
    module.tav52817_set_message_box(callbacks[2], None)
    module.tav52817_set_connection_string(callbacks[3], None)
    module.tav52817_set_parameters_file(os.path.join(os.path.dirname(database), "PARAMETROSZEL.CDS").encode())

    candidates, menu = packet(ITEM_FIELDS, CANDIDATES), packet(MENU_FIELDS, MENU)
    result, size = ctypes.c_void_p(), ctypes.c_size_t()
    state = module.tav52817_prod_combinado(0, candidates, len(candidates), menu, len(menu), b"", b"", form,
                                           ctypes.byref(result), ctypes.byref(size))
    if state == PACKET:
        confirmed = ctypes.string_at(result, size.value)
        module.tav52817_free(result)
        sys.stdout.buffer.write(confirmed)
    elif state == NULL:
        print("null")
    else:
        sys.exit("python_host: the call failed: " + module.tav52817_last_error().decode())


if __name__ == "__main__":
    main()

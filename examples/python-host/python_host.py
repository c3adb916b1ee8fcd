#!/usr/bin/env python3
"""A point of sale written in Python that runs the combination screen through the tav52817 module.

It loads the module, gives it its own price function, product search, message box and
database, builds one combination through the real screen and prints the result packet (or
"null"). The packets are built and read with the standard library's XML.

    python_host.py [--binary] [database-file]

With --binary the result packet is asked for, and printed, in the binary form.

The Python module tav52817 is the installed one, or, in a checkout of the sources, the one of its
python/ folder. The library is loaded from TAV52817_MODULE (a path), else from the library folder
that pkg-config names for tav52817, else by its library name through the loader's search. The
database file (default python-host.db in the current folder) is created empty when missing: the
module opens it for the call, while this host answers the prices itself. The point of sale's
parameters file is the PARAMETROSZEL.CDS beside it (without one the screen runs with empty
parameters).

Prices: 30.00 for product 101, 34.50 for 102, 28.00 for 103; any other product is refused with
the host error code "PRECNCAD". The search chooses the rows it is offered one after the other.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

try:
    import tav52817
except ImportError:
    sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python"))
    import tav52817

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


def module_file():
    """The library to load: a path, or None for the loader's own search."""
    if os.environ.get("TAV52817_MODULE"):
        return os.environ["TAV52817_MODULE"]
    try:
        folder = subprocess.run(["pkg-config", "--variable=libdir", "tav52817"], capture_output=True,
                                text=True, check=True).stdout.strip()
        return os.path.join(folder, tav52817.LIBRARY)
    except (OSError, subprocess.CalledProcessError):
        return None


def main():
    arguments = sys.argv[1:]
    form = tav52817.Form.BINARY if arguments[:1] == ["--binary"] else tav52817.Form.XML
    arguments = arguments[1:] if form == tav52817.Form.BINARY else arguments
    database = os.path.abspath(arguments[0] if arguments else "python-host.db")
    open(database, "ab").close()
    screen = tav52817.Module(module_file())
    searches = []

    def search(title, offered):
        rows = ET.fromstring(offered).find("ROWDATA").findall("ROW")
        chosen = len(searches) if len(searches) < len(rows) else None
        searches.append(chosen)
        print("search: chose row", chosen, "of", len(rows), file=sys.stderr)
        return chosen

    def price(values):
        product = values[2]
        print("price: product", product + ":", PRICES.get(product, "refused"), file=sys.stderr)
        if product not in PRICES:
            raise tav52817.Refusal("PRECNCAD")
        return packet(PRICE_FIELDS, [{"VRPRECO": PRICES[product]}])

    def message_box(message):
        print("notice:", message.text, file=sys.stderr)

    screen.set_search(search)
    screen.set_price_function(price)
    screen.set_message_box(message_box)
    screen.set_connection_string(lambda name: "Provider=SQLite;Data Source=" + database)
    screen.set_parameters_file(os.path.join(os.path.dirname(database), "PARAMETROSZEL.CDS"))

    try:
        result = screen.prod_combinado(packet(ITEM_FIELDS, CANDIDATES), packet(MENU_FIELDS, MENU), form=form)
    except tav52817.Error as error:
        sys.exit(f"python_host: the call failed ({screen.error_name(error.code)}): {error.message}")
    if result.state is tav52817.State.PACKET:
        sys.stdout.buffer.write(result.packet)
    else:
        print("null")


if __name__ == "__main__":
    main()

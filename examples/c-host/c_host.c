/* A point of sale written in C that runs the combination screen: it loads the module at run
 * time, gives it its own price function, product search, message box and database, builds one
 * combination through the real screen and prints the result packet (or "null").
 *
 *   c_host [--binary] [database-file]
 *
 * With --binary the result packet is asked for, and printed, in the binary form.
 *
 * The module is loaded from TAV52817_MODULE (an absolute path, as the build names it) or else by
 * its library name through the loader's search path. The database file (default c-host.db in
 * the current folder) is created empty when missing: the module opens it for the call, while
 * this host answers the prices itself. The point of sale's parameters file is the
 * PARAMETROSZEL.CDS beside the database; without one the screen runs with empty parameters.
 *
 * Prices: 30.00 for PZMU, 34.50 for PZCA, 28.00 for PZMA; any other product is refused with the
 * host error code "PRECNCAD". The search chooses the rows it is offered one after the other: the
 * first row the first time, the second the next time, and so on. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tav52817.h"

#ifndef TAV52817_MODULE
#define TAV52817_MODULE TAV52817_LIBRARY
#endif

static const char candidates[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"CDARVPROD\" fieldtype=\"string\" WIDTH=\"20\"/>"
    "<FIELD attrname=\"NMPRODUTO\" fieldtype=\"string\" WIDTH=\"50\"/>"
    "<FIELD attrname=\"VRQUANT\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"CDPRODUTO\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "<FIELD attrname=\"CDBARPRODUTO\" fieldtype=\"string\" WIDTH=\"30\"/>"
    "<FIELD attrname=\"CDPRODINTE\" fieldtype=\"string\" WIDTH=\"20\"/>"
    "<FIELD attrname=\"IDTIPOPROD\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"VRCOMISVENDE\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"NRSEQPRODCOM\" fieldtype=\"string\" WIDTH=\"3\"/>"
    "<FIELD attrname=\"IDPESAPROD\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"CDFAMILISALD\" fieldtype=\"string\" WIDTH=\"3\"/>"
    "<FIELD attrname=\"SGUNIDADE\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "<FIELD attrname=\"VRPRECO\" fieldtype=\"r8\"/>"
    "</FIELDS><PARAMS/></METADATA><ROWDATA>"
    "<ROW CDARVPROD=\"1.01\" NMPRODUTO=\"Mussarela\" CDPRODUTO=\"101\" CDBARPRODUTO=\"7890000000101\""
    " CDPRODINTE=\"PZMU\" IDTIPOPROD=\"1\" CDFAMILISALD=\"PIZ\" SGUNIDADE=\"UN\"/>"
    "<ROW CDARVPROD=\"1.02\" NMPRODUTO=\"Calabresa\" CDPRODUTO=\"102\" CDBARPRODUTO=\"7890000000102\""
    " CDPRODINTE=\"PZCA\" IDTIPOPROD=\"1\" CDFAMILISALD=\"PIZ\" SGUNIDADE=\"UN\"/>"
    "<ROW CDARVPROD=\"1.03\" NMPRODUTO=\"Margherita\" CDPRODUTO=\"103\" CDBARPRODUTO=\"7890000000103\""
    " CDPRODINTE=\"PZMA\" IDTIPOPROD=\"1\" CDFAMILISALD=\"PIZ\" SGUNIDADE=\"UN\"/>"
    "</ROWDATA></DATAPACKET>\n";

static const char menu[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"CDFILIAL\" fieldtype=\"string\" WIDTH=\"4\"/>"
    "<FIELD attrname=\"NRCONFTELA\" fieldtype=\"string\" WIDTH=\"5\"/>"
    "<FIELD attrname=\"IDTPBUTTON\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"DSBUTTON\" fieldtype=\"string\" WIDTH=\"50\"/>"
    "<FIELD attrname=\"NRBUTTON\" fieldtype=\"string\" WIDTH=\"5\"/>"
    "<FIELD attrname=\"NRCOLORTEXT\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"NRCOLORBACK\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"NRLIMPRODCOM\" fieldtype=\"r8\"/>"
    "</FIELDS><PARAMS/></METADATA><ROWDATA>"
    "<ROW CDFILIAL=\"0001\" NRCONFTELA=\"1\" IDTPBUTTON=\"G\" DSBUTTON=\"Pizzas\" NRBUTTON=\"01\""
    " NRCOLORTEXT=\"16777215\" NRCOLORBACK=\"32768\" NRLIMPRODCOM=\"3\"/>"
    "</ROWDATA></DATAPACKET>\n";

/* The price reply record with the price alone; the module reads VRPRECO. */
static const char price_reply_format[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"VRPRECO\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"VRDESCONTO\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"VRACRESCIMO\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"VRPRECOCLIE\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"IDPRECVARIA\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"IDPERCVALOR\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"IDACREDESC\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"VRPRECODIA\" fieldtype=\"r8\"/>"
    "</FIELDS><PARAMS/></METADATA><ROWDATA>"
    "<ROW VRPRECO=\"%s\"/></ROWDATA></DATAPACKET>\n";

struct host {
    const char* database;
    int searches; /* how many times the search ran */
};

/* The module's entry points, found by name. */
struct module {
    void* library;
    const char* (*version)(void);
    tav52817_state (*prod_combinado)(int, const void*, size_t, const void*, size_t, const char*, const char*,
                                     tav52817_form, void**, size_t*);
    void (*free_packet)(void*);
    const char* (*last_error)(void);
    void (*reply_packet)(tav52817_reply*, const void*, size_t);
    void (*reply_text)(tav52817_reply*, const char*);
    void (*set_search)(tav52817_search_fn, void*);
    void (*set_price_function)(tav52817_price_fn, void*);
    void (*set_message_box)(tav52817_message_fn, void*);
    void (*set_connection_string)(tav52817_connection_fn, void*);
    void (*set_parameters_file)(const char*);
};

static struct module module;

static const char* price_of(const char* product) {
    if (strcmp(product, "101") == 0) return "30";
    if (strcmp(product, "102") == 0) return "34.5";
    if (strcmp(product, "103") == 0) return "28";
    return NULL;
}

static int price_function(void* user, const char* const values[7], tav52817_reply* reply) {
    char packet[sizeof price_reply_format + 32];
    const char* price = price_of(values[2]);
    (void)user;
    fprintf(stderr, "price: product %s: %s\n", values[2], price == NULL ? "refused" : price);
    if (price == NULL) {
        module.reply_text(reply, "PRECNCAD");
        return 1;
    }
    snprintf(packet, sizeof packet, price_reply_format, price);
    module.reply_packet(reply, packet, strlen(packet));
    return TAV52817_OK;
}

static int search(void* user, const char* title, const char* packet, size_t size, long* chosen, tav52817_reply* reply) {
    struct host* host = user;
    const char* row = packet;
    long rows = 0;
    (void)title;
    (void)size;
    (void)reply;
    while ((row = strstr(row, "<ROW ")) != NULL) {
        ++rows;
        ++row;
    }
    *chosen = host->searches < rows ? host->searches : TAV52817_NONE;
    ++host->searches;
    fprintf(stderr, "search: chose row %ld of %ld\n", *chosen, rows);
    return TAV52817_OK;
}

static int message_box(void* user, const tav52817_message* message) {
    (void)user;
    fprintf(stderr, "notice: %s\n", message->text);
    return TAV52817_OK;
}

static int connection_string(void* user, const char* name, tav52817_reply* reply) {
    const struct host* host = user;
    char text[4096];
    (void)name;
    if (snprintf(text, sizeof text, "Provider=SQLite;Data Source=%s", host->database) >= (int)sizeof text) {
        module.reply_text(reply, "the database file's name is too long");
        return 1;
    }
    module.reply_text(reply, text);
    return TAV52817_OK;
}

static int resolve(void** entry, const char* name) {
    *entry = dlsym(module.library, name);
    if (*entry == NULL) fprintf(stderr, "c_host: the module has no %s\n", name);
    return *entry != NULL;
}

/* Function pointers through void*: POSIX guarantees dlsym's result converts. */
#define RESOLVE(field, name) resolve((void**)&module.field, name)

static int load_module(const char* file) {
    module.library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (module.library == NULL) {
        fprintf(stderr, "c_host: cannot load %s: %s\n", file, dlerror());
        return 0;
    }
    return RESOLVE(version, "tav52817_version") && RESOLVE(prod_combinado, "tav52817_prod_combinado") &&
           RESOLVE(free_packet, "tav52817_free") && RESOLVE(last_error, "tav52817_last_error") &&
           RESOLVE(reply_packet, "tav52817_reply_packet") && RESOLVE(reply_text, "tav52817_reply_text") &&
           RESOLVE(set_search, "tav52817_set_search") && RESOLVE(set_price_function, "tav52817_set_price_function") &&
           RESOLVE(set_message_box, "tav52817_set_message_box") &&
           RESOLVE(set_connection_string, "tav52817_set_connection_string") &&
           RESOLVE(set_parameters_file, "tav52817_set_parameters_file");
}

static int create_if_missing(const char* file) {
    FILE* database = fopen(file, "ab");
    if (database == NULL) {
        perror(file);
        return 0;
    }
    fclose(database);
    return 1;
}

/* The parameters file beside the database. */
static int set_parameters_file(const char* database) {
    const char* slash = strrchr(database, '/');
    const size_t folder = slash == NULL ? 0 : (size_t)(slash - database + 1);
    static const char name[] = "PARAMETROSZEL.CDS";
    char* path = malloc(folder + sizeof name);
    if (path == NULL) return 0;
    memcpy(path, database, folder);
    memcpy(path + folder, name, sizeof name);
    module.set_parameters_file(path); /* the module keeps a copy */
    free(path);
    return 1;
}

int main(int argc, char** argv) {
    struct host host = {"c-host.db", 0};
    const char* file = getenv("TAV52817_MODULE");
    void* result = NULL;
    size_t result_size = 0;
    tav52817_state state;
    int status = 0;

    tav52817_form form = TAV52817_FORM_XML;
    int argument = 1;
    if (argument < argc && strcmp(argv[argument], "--binary") == 0) {
        form = TAV52817_FORM_BINARY;
        ++argument;
    }
    if (argument < argc) host.database = argv[argument];
    if (file == NULL || *file == '\0') file = TAV52817_MODULE;
    if (!create_if_missing(host.database) || !load_module(file)) return 2;
    if (strcmp(module.version(), TAV52817_VERSION) != 0) {
        fprintf(stderr, "c_host: built for %s, loaded %s\n", TAV52817_VERSION, module.version());
        return 2;
    }

    module.set_price_function(price_function, &host);
    module.set_search(search, &host);
    module.set_message_box(message_box, &host);
    module.set_connection_string(connection_string, &host);
    if (!set_parameters_file(host.database)) return 2;

    state = module.prod_combinado(0, candidates, strlen(candidates), menu, strlen(menu), "", "", form, &result,
                                  &result_size);
    switch (state) {
        case TAV52817_PACKET:
            fwrite(result, 1, result_size, stdout);
            module.free_packet(result);
            break;
        case TAV52817_NULL:
            puts("null");
            break;
        default:
            fprintf(stderr, "c_host: the call failed: %s\n", module.last_error());
            status = 1;
    }
    dlclose(module.library);
    return status;
}

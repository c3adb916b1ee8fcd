/* A host written in C that loads the module with dlopen, as a foreign point of sale does, and
 * makes the calls named on its command line, printing one line per result:
 *
 *   c_host MODULE CANDIDATES.xml MENU.xml STEP...
 *
 * Steps of ProdCombinadoXml: "nolist" calls without a candidate list (an error of the call),
 * "badxml" with a text that is no packet, "call" with the two lists, "reload" unloads the module
 * and loads it again. Each prints "result: " and the text the call returned.
 *
 * Steps of the C interface (tav52817.h), each printing tab-separated lines:
 *   box, box-fail     install a message box that prints each message ("notice", the code and
 *                     text of tav52817_last_error as the box is shown), or one that fails
 *   log               install a support log that prints each line ("log")
 *   lists=C,M         the list files of the calls that follow
 *   params=FILE       the parameters file
 *   connection=TEXT   a connection string source answering TEXT ("env:NAME": the variable NAME);
 *   connection-fail   one that fails
 *   price-refuse      a price function that refuses every product with "PRECNCAD"
 *   reports-fail=TEXT fiscal reports (the F1 key) that fail with TEXT
 *   session-sql=SQL   a session preparation that runs SQL, prints how it went ("session") and
 *                     answers its status
 *   catalogue=FILE    tav52817_set_translation_catalogue ("catalogue")
 *   c-call            tav52817_prod_combinado ("state": PACKET, NULL or ERROR, the code, the text)
 *   c-noresult        the same without a place for the result; c-form=N asks for form N
 *   c-thread          c-call on a new thread, the caller waiting for it
 *   c-race            c-call on two new threads released together ("race": each thread's state)
 *   oom               c-call with a candidate list too large for the memory the host allows
 *   dlsym             finds ReleaseCallState by its plain name and calls it ("dlsym")
 *   names             the name of every code and of one past them ("name")
 * The module is left loaded at exit, as most hosts do; the process must end cleanly all the same. */
#define _POSIX_C_SOURCE 200809L
#define _DEFAULT_SOURCE  // MAP_ANONYMOUS

#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tav52817.h"

typedef char* (*ProdCombinadoXmlFn)(int, const char*, const char*, const char*, const char*);
typedef void (*ProdCombinadoXmlFreeFn)(char*);

static char* readFile(const char* name) {
    FILE* file = fopen(name, "rb");
    if (!file) return NULL;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char* text = malloc((size_t)size + 1);
    if (text && fread(text, 1, (size_t)size, file) != (size_t)size) {
        free(text);
        text = NULL;
    }
    if (text) text[size] = '\0';
    fclose(file);
    return text;
}

static void* module;
static ProdCombinadoXmlFn prodCombinadoXml;
static ProdCombinadoXmlFreeFn prodCombinadoXmlFree;

/* The C interface, found by name. */
static struct {
    tav52817_state (*prod_combinado)(int, const void*, size_t, const void*, size_t, const char*, const char*,
                                     tav52817_form, void**, size_t*);
    void (*free_packet)(void*);
    const char* (*last_error)(void);
    tav52817_error (*last_error_code)(void);
    const char* (*error_name)(tav52817_error);
    void (*reply_packet)(tav52817_reply*, const void*, size_t);
    void (*reply_text)(tav52817_reply*, const char*);
    void (*set_price_function)(tav52817_price_fn, void*);
    void (*set_message_box)(tav52817_message_fn, void*);
    void (*set_fiscal_reports)(tav52817_fiscal_reports_fn, void*);
    void (*set_connection_string)(tav52817_connection_fn, void*);
    void (*set_session_preparation)(tav52817_session_fn, void*);
    int (*session_execute)(tav52817_session*, const char*);
    int (*set_translation_catalogue)(const char*);
    void (*set_log)(tav52817_log_fn, void*);
    void (*set_parameters_file)(const char*);
} c;

/* The POSIX way to take a function from dlsym without an object-to-function pointer cast. */
static int resolve(void* entry, const char* name) {
    *(void**)entry = dlsym(module, name);
    if (*(void**)entry == NULL) fprintf(stderr, "c_host: the module has no %s\n", name);
    return *(void**)entry != NULL;
}

static int load(const char* fileName) {
    module = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "c_host: %s\n", dlerror());
        return 0;
    }
    return resolve(&prodCombinadoXml, "ProdCombinadoXml") && resolve(&prodCombinadoXmlFree, "ProdCombinadoXmlFree") &&
           resolve(&c.prod_combinado, "tav52817_prod_combinado") && resolve(&c.free_packet, "tav52817_free") &&
           resolve(&c.last_error, "tav52817_last_error") && resolve(&c.last_error_code, "tav52817_last_error_code") &&
           resolve(&c.error_name, "tav52817_error_name") && resolve(&c.reply_packet, "tav52817_reply_packet") &&
           resolve(&c.reply_text, "tav52817_reply_text") &&
           resolve(&c.set_price_function, "tav52817_set_price_function") &&
           resolve(&c.set_message_box, "tav52817_set_message_box") &&
           resolve(&c.set_fiscal_reports, "tav52817_set_fiscal_reports") &&
           resolve(&c.set_connection_string, "tav52817_set_connection_string") &&
           resolve(&c.set_session_preparation, "tav52817_set_session_preparation") &&
           resolve(&c.session_execute, "tav52817_session_execute") &&
           resolve(&c.set_translation_catalogue, "tav52817_set_translation_catalogue") &&
           resolve(&c.set_log, "tav52817_set_log") && resolve(&c.set_parameters_file, "tav52817_set_parameters_file");
}

/* One line per text: line breaks and tabs become blanks. */
static void printField(const char* text) {
    for (const char* ch = text ? text : ""; *ch; ++ch) putchar(*ch == '\n' || *ch == '\r' || *ch == '\t' ? ' ' : *ch);
}

static void printLine(const char* kind, const char* a, const char* b, const char* d) {
    static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&lock);
    fputs(kind, stdout);
    if (a) {
        putchar('\t');
        printField(a);
    }
    if (b) {
        putchar('\t');
        printField(b);
    }
    if (d) {
        putchar('\t');
        printField(d);
    }
    putchar('\n');
    fflush(stdout);
    pthread_mutex_unlock(&lock);
}

static void printResult(char* result) {
    /* A packet is printed whole on one line so that each call gives one line. */
    for (char* ch = result; *ch; ++ch)
        if (*ch == '\n' || *ch == '\r') *ch = ' ';
    printf("result: %s\n", result);
    fflush(stdout);
    prodCombinadoXmlFree(result);
}

static const char* lastErrorName(void) { return c.error_name(c.last_error_code()); }

static int message_box(void* user, const tav52817_message* message) {
    (void)user;
    printLine("notice", lastErrorName(), message->text, c.last_error());
    return TAV52817_OK;
}

static int failing_message_box(void* user, const tav52817_message* message) {
    (void)user;
    (void)message;
    return 7;
}

static void log_line(void* user, const char* text) {
    (void)user;
    printLine("log", text, NULL, NULL);
}

static char connection[4096];

static int connection_string(void* user, const char* name, tav52817_reply* reply) {
    (void)user;
    (void)name;
    c.reply_text(reply, connection);
    return TAV52817_OK;
}

static int failing_connection_string(void* user, const char* name, tav52817_reply* reply) {
    (void)user;
    (void)name;
    c.reply_text(reply, "the host's settings are not readable");
    return 3;
}

static int refusing_price(void* user, const char* const values[7], tav52817_reply* reply) {
    (void)user;
    (void)values;
    c.reply_text(reply, "PRECNCAD");
    return 1;
}

static char reportsFailure[4096];

static int failing_reports(void* user, tav52817_reply* reply) {
    (void)user;
    c.reply_text(reply, reportsFailure);
    return 2;
}

static char sessionSql[4096];

static int session_preparation(void* user, tav52817_session* session, tav52817_reply* reply) {
    (void)user;
    (void)reply;
    const int status = c.session_execute(session, sessionSql);
    printLine("session", lastErrorName(), c.last_error(), NULL);
    return status;
}

/* The lists of the C calls, as bytes. */
static char* candidates;
static char* menu;

static tav52817_state callModule(const char* candidateBytes, size_t candidateSize, int form, int withResult,
                                 char* packetLine, size_t packetLineSize) {
    void* result = NULL;
    size_t size = 0;
    const tav52817_state state =
        c.prod_combinado(0, candidateBytes, candidateSize, menu, strlen(menu), "T1", "T2", (tav52817_form)form,
                         withResult ? &result : NULL, withResult ? &size : NULL);
    if (packetLine) packetLine[0] = '\0';
    if (state == TAV52817_PACKET) {
        if (packetLine) snprintf(packetLine, packetLineSize, "%.*s", (int)size, (const char*)result);
        c.free_packet(result);
    }
    return state;
}

static const char* stateName(tav52817_state state) {
    return state == TAV52817_PACKET ? "PACKET" : state == TAV52817_NULL ? "NULL" : "ERROR";
}

static void printState(tav52817_state state, const char* packet) {
    if (state == TAV52817_PACKET)
        printLine("state", "PACKET", packet, NULL);
    else
        printLine("state", stateName(state), lastErrorName(), c.last_error());
}

static void callAndPrint(int form, int withResult) {
    static char packet[1 << 16];
    const tav52817_state state = callModule(candidates, strlen(candidates), form, withResult, packet, sizeof packet);
    printState(state, packet);
}

static void* callOnThread(void* unused) {
    (void)unused;
    callAndPrint(TAV52817_FORM_XML, 1);
    return NULL;
}

static pthread_barrier_t raceStart;

static void* raceCall(void* name) {
    static char packet[2][1 << 16];
    char* mine = packet[strcmp((const char*)name, "A") == 0 ? 0 : 1];
    pthread_barrier_wait(&raceStart);
    const tav52817_state state = callModule(candidates, strlen(candidates), TAV52817_FORM_XML, 1, mine, 1 << 16);
    printLine("race", (const char*)name, stateName(state), lastErrorName());
    return NULL;
}

static void race(void) {
    pthread_t a, b;
    pthread_barrier_init(&raceStart, NULL, 2);
    pthread_create(&a, NULL, raceCall, "A");
    pthread_create(&b, NULL, raceCall, "B");
    pthread_join(a, NULL);
    pthread_join(b, NULL);
    pthread_barrier_destroy(&raceStart);
}

/* A call whose candidate list needs more memory than the host lets the process have: 64 MiB of
 * address space more than it holds, for a list of 128 MiB. */
// A host that allows its process only so much address space: room enough for the module to
// start its window system, but not for a copy of a candidate list of 1 GiB. The list is mapped
// zero pages behind an XML declaration, so that it costs the machine no memory of its own.
static void outOfMemory(void) {
    static const char head[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const size_t size = (size_t)1 << 30;
    char* huge = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    struct rlimit before, limited;
    if (huge == MAP_FAILED || !statm || fscanf(statm, "%ld", &pages) != 1) {
        fprintf(stderr, "c_host: cannot prepare the out-of-memory call\n");
        exit(2);
    }
    fclose(statm);
    memcpy(huge, head, sizeof head - 1);
    getrlimit(RLIMIT_AS, &before);
    limited = before;
    limited.rlim_cur = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + ((rlim_t)256 << 20);
    setrlimit(RLIMIT_AS, &limited);
    const tav52817_state state = callModule(huge, size, TAV52817_FORM_XML, 1, NULL, 0);
    setrlimit(RLIMIT_AS, &before);
    munmap(huge, size);
    printState(state, "");
}

static void findReleaseCallState(void) {
    void (*release)(void) = NULL;
    *(void**)&release = dlsym(module, "ReleaseCallState");
    printLine("dlsym", "ReleaseCallState", release ? "found" : "missing", NULL);
    if (release) release();
}

static int startsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

static void setLists(const char* names) {
    const char* comma = strchr(names, ',');
    char first[4096];
    if (!comma || (size_t)(comma - names) >= sizeof first) {
        fprintf(stderr, "c_host: lists=CANDIDATES,MENU\n");
        exit(2);
    }
    memcpy(first, names, (size_t)(comma - names));
    first[comma - names] = '\0';
    free(candidates);
    free(menu);
    candidates = readFile(first);
    menu = readFile(comma + 1);
    if (!candidates || !menu) {
        fprintf(stderr, "c_host: cannot read the lists %s\n", names);
        exit(2);
    }
}

static void setConnection(const char* text) {
    if (startsWith(text, "env:")) text = getenv(text + 4) ? getenv(text + 4) : "";
    snprintf(connection, sizeof connection, "%s", text);
    c.set_connection_string(connection_string, NULL);
}

static int runStep(const char* step, const char* moduleFile, char* xmlCandidates, char* xmlMenu) {
    if (strcmp(step, "nolist") == 0) {
        printResult(prodCombinadoXml(0, NULL, xmlMenu, "", ""));
    } else if (strcmp(step, "badxml") == 0) {
        printResult(prodCombinadoXml(0, "<DATAPACKET", xmlMenu, "", ""));
    } else if (strcmp(step, "call") == 0) {
        printResult(prodCombinadoXml(0, xmlCandidates, xmlMenu, "T1", "T2"));
    } else if (strcmp(step, "reload") == 0) {
        if (dlclose(module) != 0) {
            fprintf(stderr, "c_host: %s\n", dlerror());
            return 1;
        }
        if (!load(moduleFile)) return 1;
    } else if (strcmp(step, "box") == 0) {
        c.set_message_box(message_box, NULL);
    } else if (strcmp(step, "box-fail") == 0) {
        c.set_message_box(failing_message_box, NULL);
    } else if (strcmp(step, "log") == 0) {
        c.set_log(log_line, NULL);
    } else if (startsWith(step, "lists=")) {
        setLists(step + 6);
    } else if (startsWith(step, "params=")) {
        c.set_parameters_file(step + 7);
    } else if (startsWith(step, "connection=")) {
        setConnection(step + 11);
    } else if (strcmp(step, "connection-fail") == 0) {
        c.set_connection_string(failing_connection_string, NULL);
    } else if (strcmp(step, "price-refuse") == 0) {
        c.set_price_function(refusing_price, NULL);
    } else if (startsWith(step, "reports-fail=")) {
        snprintf(reportsFailure, sizeof reportsFailure, "%s", step + 13);
        c.set_fiscal_reports(failing_reports, NULL);
    } else if (startsWith(step, "session-sql=")) {
        snprintf(sessionSql, sizeof sessionSql, "%s", step + 12);
        c.set_session_preparation(session_preparation, NULL);
    } else if (startsWith(step, "catalogue=")) {
        const int status = c.set_translation_catalogue(step + 10);
        printLine("catalogue", status == TAV52817_OK ? "OK" : "FAILED", lastErrorName(), c.last_error());
    } else if (strcmp(step, "c-call") == 0) {
        callAndPrint(TAV52817_FORM_XML, 1);
    } else if (strcmp(step, "c-noresult") == 0) {
        callAndPrint(TAV52817_FORM_XML, 0);
    } else if (startsWith(step, "c-form=")) {
        callAndPrint(atoi(step + 7), 1);
    } else if (strcmp(step, "c-thread") == 0) {
        pthread_t thread;
        pthread_create(&thread, NULL, callOnThread, NULL);
        pthread_join(thread, NULL);
    } else if (strcmp(step, "c-race") == 0) {
        race();
    } else if (strcmp(step, "oom") == 0) {
        outOfMemory();
    } else if (strcmp(step, "dlsym") == 0) {
        findReleaseCallState();
    } else if (strcmp(step, "names") == 0) {
        for (int code = TAV52817_ERR_NONE; code <= TAV52817_ERR_INTERNAL + 1; ++code) {
            char number[16];
            snprintf(number, sizeof number, "%d", code);
            printLine("name", number, c.error_name((tav52817_error)code), NULL);
        }
    } else {
        fprintf(stderr, "c_host: unknown step %s\n", step);
        return 2;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: c_host MODULE CANDIDATES.xml MENU.xml STEP...\n");
        return 2;
    }
    char* xmlCandidates = readFile(argv[2]);
    char* xmlMenu = readFile(argv[3]);
    if (!xmlCandidates || !xmlMenu) {
        fprintf(stderr, "c_host: cannot read the lists\n");
        return 2;
    }
    candidates = readFile(argv[2]);
    menu = readFile(argv[3]);
    if (!load(argv[1])) return 1;
    for (int i = 4; i < argc; ++i) {
        const int status = runStep(argv[i], argv[1], xmlCandidates, xmlMenu);
        if (status != 0) return status;
    }
    free(xmlCandidates);
    free(xmlMenu);
    free(candidates);
    free(menu);
    return 0;
}

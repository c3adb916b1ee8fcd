/* A host written in C that loads the module with dlopen, as a foreign point of sale does, and
 * makes the calls named on its command line, printing one line per result:
 *
 *   c_host MODULE CANDIDATES.xml MENU.xml STEP...
 *
 * Steps: "nolist" calls without a candidate list (an error of the call), "badxml" with a text
 * that is no packet, "call" with the two lists, "reload" unloads the module and loads it again.
 * The module is left loaded at exit, as most hosts do; the process must end cleanly all the same. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

static int load(const char* fileName) {
    module = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "c_host: %s\n", dlerror());
        return 0;
    }
    /* The POSIX way to take a function from dlsym without an object-to-function pointer cast. */
    *(void**)&prodCombinadoXml = dlsym(module, "ProdCombinadoXml");
    *(void**)&prodCombinadoXmlFree = dlsym(module, "ProdCombinadoXmlFree");
    if (!prodCombinadoXml || !prodCombinadoXmlFree) {
        fprintf(stderr, "c_host: the module lacks its entry\n");
        return 0;
    }
    return 1;
}

static void printResult(char* result) {
    /* A packet is printed whole on one line so that each call gives one line. */
    for (char* c = result; *c; ++c)
        if (*c == '\n' || *c == '\r') *c = ' ';
    printf("result: %s\n", result);
    fflush(stdout);
    prodCombinadoXmlFree(result);
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: c_host MODULE CANDIDATES.xml MENU.xml STEP...\n");
        return 2;
    }
    char* candidates = readFile(argv[2]);
    char* menu = readFile(argv[3]);
    if (!candidates || !menu) {
        fprintf(stderr, "c_host: cannot read the lists\n");
        return 2;
    }
    if (!load(argv[1])) return 1;
    for (int i = 4; i < argc; ++i) {
        const char* step = argv[i];
        if (strcmp(step, "nolist") == 0) {
            printResult(prodCombinadoXml(0, NULL, menu, "", ""));
        } else if (strcmp(step, "badxml") == 0) {
            printResult(prodCombinadoXml(0, "<DATAPACKET", menu, "", ""));
        } else if (strcmp(step, "call") == 0) {
            printResult(prodCombinadoXml(0, candidates, menu, "T1", "T2"));
        } else if (strcmp(step, "reload") == 0) {
            if (dlclose(module) != 0) {
                fprintf(stderr, "c_host: %s\n", dlerror());
                return 1;
            }
            if (!load(argv[1])) return 1;
        } else {
            fprintf(stderr, "c_host: unknown step %s\n", step);
            return 2;
        }
    }
    free(candidates);
    free(menu);
    return 0;
}

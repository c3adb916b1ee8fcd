/* A C host linked to the module (not loading it with dlopen): it prints the module's version. */
#include <stdio.h>
#include <tav52817.h>

int main(void) {
    printf("%s\n", tav52817_version());
    return 0;
}

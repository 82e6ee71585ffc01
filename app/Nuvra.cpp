#include "app/uNuvraGiris.h"

int main(int argc, char** argv) {
    return nuvra::NuvraAna(argc, argv);
}

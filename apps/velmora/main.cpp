/*
 * Creates the CVelmoraApp and returns the result of run as exit code.
 */
#include "velmora_app.h"

int main(int argc, char** argv) {
    velmora::qt::CVelmoraApp app(argc, argv);
    return app.run();
}

#include "nettools/resolver.h"

#include "nettools/systemresolver.h"

Resolver& Resolver::system() {
    // Stateless, so one shared instance is as good as a new one per call.
    static SystemResolver resolver;
    return resolver;
}

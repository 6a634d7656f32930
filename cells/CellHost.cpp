/*
 * Supplies the fatal report used when no cell host is installed.
 */
#include "cells/CellHost.h"

#include "foundation/Fatal.h"

CellHost& NoCellHost() { Fatal("The cell procedure has no host."); }

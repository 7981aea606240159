/*
 * Puts the table's unit back to ppm and leaves the other fields alone.
 */
#include "ui/shell/ViewState.h"

void ViewState::ResetAtLoad()
{
    TableCatUnit = -10132;
}

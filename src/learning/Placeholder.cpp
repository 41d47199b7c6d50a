// The learning content library (textbook packages, page database, reader).

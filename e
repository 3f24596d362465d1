Runtime error 2 (file not found) at LoadHighScores.

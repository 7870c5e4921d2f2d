;;; After the README's Emacs setup: opens LSP_FILE, connects as eglot-ensure does after a
;;; command, waits for the index to hold each name of LSP_QUERY (one from each root), goes to
;;; the definitions of the words at LSP_POSITIONS ("line:column ...", from 1 and 0) and writes
;;; "file line column" for each to LSP_OUT, then the file's outline as imenu shows it (its
;;; document symbols), one entry a line with its parents' names before it. Any failure exits
;;; with status 2 and says why.
(defun veltrane-test-imenu-lines (index prefix)
  (apply #'append
         (mapcar (lambda (entry)
                   (let ((name (concat prefix (car entry))))
                     (if (imenu--subalist-p entry)
                         (veltrane-test-imenu-lines (cdr entry) (concat name " > "))
                       (list (format "imenu %s" name)))))
                 index)))

(defun veltrane-test-run ()
  (find-file (getenv "LSP_FILE"))
  (let ((file-buffer (current-buffer))
        (lines (list (format "mode %s" major-mode))))
    (run-hooks 'post-command-hook)
    (with-timeout (30 (error "no server connected"))
      (while (not (eglot-current-server)) (accept-process-output nil 0.05)))
    (let ((server (eglot-current-server)))
      (dolist (name (split-string (getenv "LSP_QUERY")))
        (with-timeout (30 (error "the index never held %s" name))
          (while (seq-empty-p (jsonrpc-request server :workspace/symbol (list :query name)))
            (accept-process-output nil 0.05))))
      (dolist (position (split-string (getenv "LSP_POSITIONS")))
        (let ((parts (mapcar #'string-to-number (split-string position ":"))))
          (switch-to-buffer file-buffer)
          (goto-char (point-min))
          (forward-line (1- (car parts)))
          (move-to-column (cadr parts))
          (xref-find-definitions (xref-backend-identifier-at-point (xref-find-backend)))
          (push (format "%s %d %d" (buffer-file-name) (line-number-at-pos) (current-column))
                lines)))
      (switch-to-buffer file-buffer)
      (dolist (line (veltrane-test-imenu-lines (funcall imenu-create-index-function) ""))
        (push line lines))
      (with-temp-file (getenv "LSP_OUT")
        (insert (mapconcat #'identity (nreverse lines) "\n") "\n"))
      (eglot-shutdown server))))

(condition-case err
    (progn (veltrane-test-run) (kill-emacs 0))
  (error (message "failed: %S" err) (kill-emacs 2)))
